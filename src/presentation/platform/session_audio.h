#pragma once
// What the session and its level runner ask of the audio system: open it, play an effect, the
// level's song, the tally's song and effect, stop the music. Every call does nothing without one.
// Songs and effects come from the game's archives, which the session reads once.
#include <memory>
#include <string>
#include <string_view>

#include "formats/archive_set.h"
#include "presentation/audio/audio_config.h"
#include "presentation/play/game_options.h"
#include "presentation/play/pipeline.h"
#include "presentation/platform/text_screens.h"

namespace vardoke::presentation {

// The audio system of the options and the program's audio environment, with its default mix, the
// run's unthrottled flag and the game's sound effects loaded.
std::unique_ptr<SdlAudio, void (*)(SdlAudio*)> open_session_audio(const GameOptions& options,
                                                                  const formats::ArchiveSet& archives,
                                                                  const AudioEnvironment& env);
// The line for an effects bank that did not load: "audio: SFX bank not loaded (FILE: MEMBER: reason)"
// for the member the failure is about, "(reason)" alone when no archive holds it.
std::string sfx_bank_failure_line(const formats::ArchiveSet& archives, std::string_view member, std::string_view reason);
// The start-up line naming the music backend ("none" without an audio system); with a SoundFont
// still loading it comes once the load has ended, naming what plays.
void announce_session_audio(SdlAudio* audio);
// The mix of a mode: voice limit and default gains.
void set_session_mix(SdlAudio* audio, bool enhanced);

void play_session_sfx(SdlAudio* audio, const char* name);
void play_session_level_music(SdlAudio* audio, const formats::ArchiveSet& archives, int internal_level);
void stop_session_music(SdlAudio* audio);
// The tally's music ("BONUS.MDI" after the level's song fades) and its closing effect in enhanced mode.
// The archives must outlive the returned calls.
TallyAudio tally_audio(SdlAudio* audio, const GameOptions& options, const formats::ArchiveSet& archives);

}  // namespace vardoke::presentation
