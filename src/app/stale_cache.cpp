#include "app/stale_cache.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "core/env_text.h"
#include "core/failure_line.h"

namespace vardoke::app {

namespace fs = std::filesystem;

namespace {

// A former version keyed its cache entries by the content key of the picture they held.
constexpr std::size_t kKeyDigits = 16;
bool hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A file of the former cache: a regular file under its own name (not a link to one).
bool former_cache_file(const fs::directory_entry& entry) {
  std::error_code ec;
  return entry.symlink_status(ec).type() == fs::file_type::regular && !ec &&
         former_cache_file_name(entry.path().filename().string());
}

}  // namespace

fs::path stale_cache_folder() {
  if (auto dir = core::env_text("VARDOKE_CACHE_DIR"); !dir.empty()) return dir;
  if (auto xdg = core::env_text("XDG_CACHE_HOME"); !xdg.empty()) return fs::path(xdg) / "vardoke" / "cache";
  if (auto home = core::env_text("HOME"); !home.empty()) return fs::path(home) / ".cache" / "vardoke" / "cache";
  return {};
}

bool former_cache_file_name(std::string_view name) {
  std::string_view suffix;
  if (name.ends_with(".bin")) suffix = ".bin";
  else if (name.ends_with(".cache")) suffix = ".cache";
  else return false;
  const std::string_view key = name.substr(0, name.size() - suffix.size());
  return key.size() == kKeyDigits && std::all_of(key.begin(), key.end(), hex_digit);
}

std::string purge_stale_cache(const fs::path& folder) { return purge_stale_cache(folder, kMaxStaleCacheEntries); }

std::string purge_stale_cache(const fs::path& folder, int max_entries) {
  if (folder.empty()) return {};
  std::error_code ec;
  const auto status = fs::symlink_status(folder, ec);
  if (ec || status.type() == fs::file_type::not_found) return {};
  const auto left = [&folder](const std::string& why) {
    return core::failure_line("left the old cache folder " + folder.string() + " in place: " + why);
  };
  if (status.type() == fs::file_type::symlink) return left("it is a symbolic link");
  if (status.type() != fs::file_type::directory) return left("it is not a folder");
  const std::string last = folder.filename().string();
  if (last != "vardoke" && last != "cache") return left("it is not named \"vardoke\" or \"cache\"");

  // Counted to the end before anything goes: a folder too large to be the former cache keeps every
  // file it holds, not the ones a walk reached before it found out.
  const auto too_many = "it holds more than " + std::to_string(max_entries) + " entries";
  int seen = 0;
  fs::directory_iterator it(folder, ec), end;
  if (ec) return left("it could not be looked through");
  for (; it != end; it.increment(ec)) {
    if (ec) return left("it could not be looked through");
    if (++seen > max_entries) return left(too_many);
  }
  if (ec) return left("it could not be looked through");

  // The former files go; the first of what stays (by name, so the line is the same on every start)
  // is the one the line names. What came into the folder since it was counted is walked too, within
  // the same bound.
  std::optional<fs::path> kept;
  std::string why_kept;
  seen = 0;
  it = fs::directory_iterator(folder, ec);
  if (ec) return left("it could not be looked through");
  for (; it != end; it.increment(ec)) {
    if (ec) return left("it could not be looked through");
    if (++seen > max_entries) return left(too_many);
    const fs::directory_entry& entry = *it;
    const bool former = former_cache_file(entry);
    std::error_code remove_ec;
    if (former && fs::remove(entry.path(), remove_ec)) continue;
    if (!kept || entry.path().filename() < kept->filename()) {
      kept = entry.path();
      why_kept = former ? "which could not be removed" : "which is not a cache file";
    }
  }
  if (ec) return left("it could not be looked through");
  if (kept) return left("it holds " + kept->string() + ", " + why_kept);
  // Removes the folder only while it is empty: whatever came into it meanwhile keeps it.
  fs::remove(folder, ec);
  return {};
}

}  // namespace vardoke::app
