#pragma once
// The cache folder a former version left behind: its own files go at start, the player's never do.
#include <filesystem>
#include <string>
#include <string_view>

namespace vardoke::app {

// The folder whose leftovers an older build may have left behind: VARDOKE_CACHE_DIR, else
// vardoke/cache under XDG_CACHE_HOME or ~/.cache; empty when there is none to try.
std::filesystem::path stale_cache_folder();

// Whether a file name is one a former version gave the entries of its cache: the entry's 64-bit
// content key as 16 hexadecimal digits, then ".bin" or ".cache" ("00ab34cd56ef7890.bin").
bool former_cache_file_name(std::string_view name);

// In a real folder (not a link) named "vardoke" or "cache", removes the regular files directly in it
// whose names a former version gave its cache entries, then the folder itself when that left it
// empty. Nothing else is touched: not a file of another name (a player's "my-rom-dump.bin"), not a
// link, not a subfolder or what it holds. A folder of more than `max_entries` entries is no cache a
// former version left: they are counted before anything is removed, and such a folder stays whole.
// Returns the one line that says why a folder that exists was left in place, "" when it was removed
// or there was none; errors are otherwise ignored.
std::string purge_stale_cache(const std::filesystem::path& folder, int max_entries);
// The same with the program's bound.
std::string purge_stale_cache(const std::filesystem::path& folder);

// The most entries a former version's cache folder held: it kept far fewer pictures than this.
inline constexpr int kMaxStaleCacheEntries = 100000;

}  // namespace vardoke::app
