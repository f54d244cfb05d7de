#pragma once
// The title, the game-over screen and the ending read their pictures, sheets and songs straight from
// the first archive pair, FILESA.VGA and FILESA.CUR, not from the merged archive set: a picture of
// the same name in FILESB must not stand in for them.
#include <filesystem>
#include <optional>
#include <string>

#include "formats/cur_archive.h"

namespace vardoke::presentation {

struct FrontArchives {
  formats::CurArchive vga;
  formats::CurArchive cur;
  // Where they were read, for the lines about their members: the files (empty when absent) and the
  // folder they were looked for in.
  std::filesystem::path vga_file;
  std::filesystem::path cur_file;
  std::filesystem::path folder;
};

// Both archives from the game folder, file names in any letter case. A missing file gives an empty
// archive (the screens then report the member they lack); a broken one throws the reader's error.
FrontArchives open_front_archives(const std::filesystem::path& game_dir);

// The pair as a session holds it: read when the first screen asks for it and kept to the session's end,
// so the title, the game-over picture and the ending of every game share one read. A pair that did not
// read keeps the reader's message, and every screen that asks is told it again.
class FrontArchiveSource {
 public:
  explicit FrontArchiveSource(std::filesystem::path game_dir) : game_dir_(std::move(game_dir)) {}

  // The pair; throws std::runtime_error with the reader's message when it did not read.
  const FrontArchives& get();

 private:
  std::filesystem::path game_dir_;
  std::optional<FrontArchives> archives_;
  std::optional<std::string> error_;
};

// The member's bytes, or null when the archive lacks it.
const std::vector<std::uint8_t>* front_member(const formats::CurArchive& archive, const std::string& name);

}  // namespace vardoke::presentation
