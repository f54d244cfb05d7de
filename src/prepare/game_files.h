#pragma once
// The check of a game folder: are the five required files there, whole and non-empty?
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vardoke::prepare {

// "FILESA.CUR", "FILESB.CUR", "FILESA.VGA", "FILESB.VGA", "FLINTVAL.EXE", in this order.
// FLVL.SQZ stands in for FLINTVAL.EXE and is not in the list.
const std::vector<std::string>& required_game_files();

inline constexpr std::string_view kGameExeName = "FLINTVAL.EXE";
inline constexpr std::string_view kPackedExeName = "FLVL.SQZ";

struct GameFileStatus {
  std::string name;             // the required name, "FLINTVAL.EXE" also when FLVL.SQZ stood in
  std::filesystem::path path;   // the file found; empty when none was
  bool found = false;           // found and read to its end without an error
  bool empty = false;           // found and zero bytes long
  bool alternate = false;       // FLVL.SQZ was found in place of FLINTVAL.EXE
  std::uint64_t fingerprint = 0;  // FNV-1a-64 of the bytes; 0 when unreadable
  std::uint64_t size = 0;       // bytes read
  std::vector<std::string> passed_over;  // other names of the file, in other letter cases, not used
  // Why a file that is there was refused or is empty, without its path ("a folder, not a file",
  // "... more than the 16777216-byte limit for a game file", "an empty file"); empty otherwise.
  std::string problem;

  // Nothing of this name is in the folder.
  bool missing() const { return path.empty(); }
};

struct GameFileCheck {
  std::filesystem::path folder;        // the resolved game folder
  std::vector<GameFileStatus> files;   // one per required file, in list order

  // Every required file is found and non-empty.
  bool complete() const;
  // One line per missing, refused or empty file, for the first-run screens; empty when nothing is
  // wrong.
  std::string missing_report() const;
  // One line per file found under more than one letter case ("filesa.cur" beside "FILESA.CUR"),
  // naming the one that is used; empty when every name is unique.
  std::string name_clash_report() const;
  // "<path>: <why>" for each file that is there but refused or empty, without a line feed.
  std::vector<std::string> refusals() const;
};

// What a player is told when files are missing: the missing files and what to do, each line ending in
// "\n". Empty when no file is missing (files that are there but refused are `refusals`).
std::string missing_files_message(const GameFileCheck& check);

// Resolves `folder` with the folder rule and checks every required file in it, reading each whole.
GameFileCheck check_game_files(const std::filesystem::path& folder);

}  // namespace vardoke::prepare
