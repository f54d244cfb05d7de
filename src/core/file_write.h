#pragma once
// Replacing a file so that it is never half-written under its own name: the bytes go to
// "<path>.tmp", are flushed to the disk, and the ".tmp" is renamed over the file. A failure at any step
// removes the ".tmp" (a partial one would keep a full disk full) and leaves the earlier file as it was.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace vardoke::core {

// True on success; otherwise `problem` holds one line naming the file and what failed.
[[nodiscard]] bool replace_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                std::string& problem);

}  // namespace vardoke::core
