/*
 * Finds a song's bytes and id and hands them to SdlAudio; each function returns quietly when the
 * audio, the archive member or the music backend is absent.
 */
#include "presentation/audio/level_music.h"

#include "core/ascii_case.h"
#include "presentation/audio/sdl_audio.h"
#include "presentation/audio/song_tables.h"

namespace vardoke::presentation {

void play_music(SdlAudio* audio, const std::vector<std::uint8_t>* mdi, const std::string& file_name) {
  if (audio == nullptr || mdi == nullptr || !audio->has_music_backend()) return;
  // The id is looked up by the lowercased name, so "FVL1.MDI" and "fvl1.mdi" give the same song
  // id.
  audio->play_song(*mdi, song_id_for(core::ascii_lower(file_name)));
}

void play_music_from_archives(SdlAudio* audio, const formats::ArchiveSet& archives, const std::string& file_name) {
  play_music(audio, archives.find(file_name), file_name);
}

void play_level_music(SdlAudio* audio, const formats::ArchiveSet& archives, int internal_level) {
  const char* file = level_music_file(internal_level);
  if (file != nullptr) play_music_from_archives(audio, archives, file);
}

}  // namespace vardoke::presentation
