/*
 * Opens the first archive pair from the game folder and keeps it for the session.
 * `open_front_archives` reads each file through `open_one`, and `FrontArchiveSource::get` runs
 * that once, holding either the pair or the reader's message for all later calls.
 */
#include "presentation/front/front_archives.h"

#include <exception>
#include <stdexcept>

#include "formats/file_lookup.h"

namespace vardoke::presentation {
namespace {

formats::CurArchive open_one(const std::filesystem::path& game_dir, std::string_view upper_name,
                             std::filesystem::path& path) {
  path = formats::find_entry_nocase(game_dir, upper_name);
  // With no file found, the path stays empty and no bytes are read.
  if (path.empty()) return {};
  return formats::parse_cur_archive(formats::read_file_bytes(path));
}

}  // namespace

FrontArchives open_front_archives(const std::filesystem::path& game_dir) {
  FrontArchives archives;
  archives.folder = game_dir;
  archives.vga = open_one(game_dir, "FILESA.VGA", archives.vga_file);
  archives.cur = open_one(game_dir, "FILESA.CUR", archives.cur_file);
  return archives;
}

const FrontArchives& FrontArchiveSource::get() {
  // The read runs only while neither a pair nor an error is held, so a failed read is never
  // retried. Its message is thrown again on every call.
  if (!archives_ && !error_) {
    try {
      archives_ = open_front_archives(game_dir_);
    } catch (const std::exception& e) {
      error_ = e.what();
    }
  }
  if (error_) throw std::runtime_error(*error_);
  return *archives_;
}

const std::vector<std::uint8_t>* front_member(const formats::CurArchive& archive, const std::string& name) {
  return archive.contains(name) ? &archive.find(name).data : nullptr;
}

}  // namespace vardoke::presentation
