#pragma once
// Starting a song of the game by its archive file name, so that screens and runners need not know
// song ids or backends. None of these throws or prints for a missing song or backend.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/archive_set.h"
#include "presentation/audio/level_music_file.h"

namespace vardoke::presentation {

class SdlAudio;

void play_music(SdlAudio* audio, const std::vector<std::uint8_t>* mdi, const std::string& file_name);
// The song from the game's archives, read once by the session.
void play_music_from_archives(SdlAudio* audio, const formats::ArchiveSet& archives, const std::string& file_name);
void play_level_music(SdlAudio* audio, const formats::ArchiveSet& archives, int internal_level);

}  // namespace vardoke::presentation
