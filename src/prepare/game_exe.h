#pragma once
// The bytes of the game's DOS executable, read as FLINTVAL.EXE or unpacked from FLVL.SQZ.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "prepare/exe_variant.h"

namespace vardoke::prepare {

// The executable of the game folder (after the folder rule). FLINTVAL.EXE wins when it exists, even
// when it cannot be read. Empty when there is none, it is refused or unreadable, or FLVL.SQZ does not
// unpack; this never throws for a bad file.
std::vector<std::uint8_t> read_game_exe(const std::filesystem::path& folder);
// The same; when the result is empty, `problem` holds one line beginning with the file and saying what
// is wrong with it ("<folder>: no FLINTVAL.EXE or FLVL.SQZ" when neither is there).
std::vector<std::uint8_t> read_game_exe(const std::filesystem::path& folder, std::string& problem);

// The executable's bytes with the file they came from (FLINTVAL.EXE or FLVL.SQZ; the folder when
// neither is there) and, when the bytes are empty, the line of `read_game_exe`.
struct GameExeFile {
  std::vector<std::uint8_t> bytes;
  std::filesystem::path file;
  std::string problem;
};
GameExeFile read_game_exe_file(const std::filesystem::path& folder);

// The executable as a session holds it from its open to its end: read once and its variant probed once
// (a hash of the whole file), so that a level start neither reads a file nor hashes one again.
struct GameExe {
  GameExeFile file;
  ExeVariant variant;

  ExeImage image() const { return ExeImage(std::span<const std::uint8_t>(file.bytes), variant); }
};
// `read_game_exe_file` with the bytes' variant probed; nothing is probed when there are no bytes.
GameExe read_game_exe_probed(const std::filesystem::path& folder);

}  // namespace vardoke::prepare
