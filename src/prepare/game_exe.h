#pragma once
// The bytes of the game's DOS executable, read as FLINTVAL.EXE or unpacked from FLVL.SQZ.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace vardoke::prepare {

// The executable of the game folder (after the folder rule). FLINTVAL.EXE wins when it exists, even
// when it cannot be read. Empty when there is none, it is unreadable, or FLVL.SQZ does not unpack;
// this never throws for a bad file.
std::vector<std::uint8_t> read_game_exe(const std::filesystem::path& folder);

}  // namespace vardoke::prepare
