#include "presentation/session/session_audio.h"

namespace vardoke::presentation {

// This build has no audio system yet: the session runs silent.

std::unique_ptr<SdlAudio, void (*)(SdlAudio*)> open_session_audio(const GameOptions&) {
  return {nullptr, [](SdlAudio*) {}};
}

const char* session_audio_backend(const SdlAudio*) { return "none"; }

void set_session_mix(SdlAudio*, bool) {}

void play_session_sfx(SdlAudio*, const char*) {}

void play_session_level_music(SdlAudio*, const std::filesystem::path&, int) {}

void stop_session_music(SdlAudio*) {}

TallyAudio tally_audio(SdlAudio*, const GameOptions&) { return {}; }

}  // namespace vardoke::presentation
