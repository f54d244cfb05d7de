#pragma once
// How the test kit's programs (the synthetic game, the fuzz seeds) write a file: in place, under its
// own name, and only over a regular file or nothing. A pipe or a device at the name, or at the end of
// its links, is refused and left as it is (a pipe without a reader would hold the write forever).
#include <cstdint>
#include <filesystem>
#include <span>

namespace vardoke::testkit {

// Throws std::runtime_error with one line naming the file and why it was not written; a file whose
// write failed part way is removed.
void write_file_bytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace vardoke::testkit
