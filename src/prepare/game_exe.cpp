/*
 * Reads the game's executable from a game folder and reports failure as a one-line problem instead
 * of an exception. It reads the plain file when one exists and otherwise unpacks the packed one.
 * The other readers are built on the file reader: one returns the problem line separately, one
 * drops it, and the probed one hashes the bytes once for a session.
 */
#include "prepare/game_exe.h"

#include "formats/file_lookup.h"
#include "formats/sqz.h"
#include "prepare/game_files.h"
#include "prepare/game_locations.h"

namespace vardoke::prepare {
namespace {

// FLVL.SQZ unpacked; empty with `problem` set when it does not unpack.
std::vector<std::uint8_t> unpack_game_exe(const std::filesystem::path& packed_path, std::string& problem) {
  const core::FileBytes packed = formats::read_game_file(packed_path);
  if (!packed) {
    problem = packed.message;
    return {};
  }
  // Refuses the file before unpacking unless it has a whole header plus at least one byte, uses
  // the LZW method and declares a nonzero length.
  if (packed.bytes.size() < formats::kSqzHeaderSize + 1 || formats::sqz_method(packed.bytes) != formats::kSqzMethodLzw ||
      formats::sqz_declared_length(packed.bytes) == 0) {
    problem = packed_path.string() + ": not a packed executable (bad header)";
    return {};
  }
  try {
    return formats::unpack_sqz(packed.bytes);
  } catch (const formats::SqzError& e) {
    // An executable that does not unpack is the same as none: the caller reports it.
    problem = packed_path.string() + ": " + e.what();
    return {};
  }
}

}  // namespace

std::vector<std::uint8_t> read_game_exe(const std::filesystem::path& folder) {
  std::string problem;
  // The problem line is dropped, so an empty result is the only sign of failure.
  return read_game_exe(folder, problem);
}

std::vector<std::uint8_t> read_game_exe(const std::filesystem::path& folder, std::string& problem) {
  GameExeFile exe = read_game_exe_file(folder);
  problem = std::move(exe.problem);
  return std::move(exe.bytes);
}

GameExeFile read_game_exe_file(const std::filesystem::path& folder) {
  GameExeFile out;
  std::string& problem = out.problem;
  const std::filesystem::path game_dir = resolve_game_dir(folder);
  // Once the plain file exists it decides the result: a read error or an empty file is reported,
  // and the packed file is not tried.
  if (auto exe = formats::find_entry_nocase(game_dir, kGameExeName); !exe.empty()) {
    out.file = exe;
    core::FileBytes file = formats::read_game_file(exe);
    if (!file) problem = file.message;
    else if (file.bytes.empty()) problem = exe.string() + ": an empty file";
    out.bytes = std::move(file.bytes);
    return out;
  }
  const auto packed_path = formats::find_entry_nocase(game_dir, kPackedExeName);
  if (packed_path.empty()) {
    out.file = game_dir;
    problem = game_dir.string() + ": no " + std::string(kGameExeName) + " or " + std::string(kPackedExeName);
    return out;
  }
  out.file = packed_path;
  out.bytes = unpack_game_exe(packed_path, problem);
  return out;
}

GameExe read_game_exe_probed(const std::filesystem::path& folder) {
  GameExe exe;
  exe.file = read_game_exe_file(folder);
  // With no bytes the default variant stays: the headerless base, delta 0 and "canonical".
  if (!exe.file.bytes.empty()) exe.variant = probe_exe_variant(exe.file.bytes);
  return exe;
}

}  // namespace vardoke::prepare
