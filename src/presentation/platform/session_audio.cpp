#include "presentation/platform/session_audio.h"

#include <cstdio>
#include <exception>

#include "core/shown_name.h"
#include "presentation/audio/level_music.h"
#include "presentation/audio/sdl_audio.h"
#include "presentation/display/quit_latch.h"
#include "presentation/display/quit_wait.h"
#include "presentation/menu/audio_settings.h"

namespace vardoke::presentation {

std::string sfx_bank_failure_line(const formats::ArchiveSet& archives, std::string_view member, std::string_view reason) {
  const std::filesystem::path file = archives.file_of(member);
  std::string what;
  if (!file.empty()) what = file.string() + ": " + core::shown_name(member) + ": ";
  what.append(reason);
  return "audio: SFX bank not loaded (" + what + ")\n";
}

std::unique_ptr<SdlAudio, void (*)(SdlAudio*)> open_session_audio(const GameOptions& options,
                                                                  const formats::ArchiveSet& archives,
                                                                  const AudioEnvironment& env) {
  AudioConfig config = audio_config_from(options, env);
  config.audio_rate = options.audio_rate;
  config.audio_buffer = options.audio_buffer;
  config.midi_port = options.midi_port;
  std::unique_ptr<SdlAudio, void (*)(SdlAudio*)> audio(new SdlAudio(config), [](SdlAudio* a) { delete a; });
  audio->unthrottled = options.unthrottled;
  // A close or a signal during the music's fade ends it within a tick instead of after its seconds.
  audio->fade_wait = [](std::uint32_t ms) { return wait_unless_quit(ms); };
  audio->set_mix(options.enhanced, -1.0f, -1.0f);
  // The volumes the player left in the menus, each over the mode's default it replaces.
  if (options.music_volume >= 0) audio->set_mix(options.enhanced, static_cast<float>(options.music_volume) / 100.0f, -1.0f);
  if (options.sfx_volume >= 0) audio->set_mix(options.enhanced, -1.0f, static_cast<float>(options.sfx_volume) / 100.0f);
  // The member read last is the one a reader's failure is about: the line names it and its archive.
  std::string reading;
  try {
    audio->load_sfx_bank([&archives, &reading](const std::string& name) {
      reading = name;
      return archives.find(name);
    });
  } catch (const std::exception& e) {
    std::fputs(sfx_bank_failure_line(archives, reading, e.what()).c_str(), stderr);
  }
  return audio;
}

void announce_session_audio(SdlAudio* audio) {
  if (audio != nullptr) {
    audio->announce_music_backend();
    return;
  }
  std::printf("audio: music backend = none\n");
  std::fflush(stdout);
}

void set_session_mix(SdlAudio* audio, bool enhanced) {
  if (audio != nullptr) audio->set_mix(enhanced, -1.0f, -1.0f);
}

void play_session_sfx(SdlAudio* audio, const char* name) {
  if (audio != nullptr) audio->play_sfx(name);
}

void play_session_level_music(SdlAudio* audio, const formats::ArchiveSet& archives, int internal_level) {
  play_level_music(audio, archives, internal_level);
}

void stop_session_music(SdlAudio* audio) {
  if (audio != nullptr) audio->stop_music();
}

TallyAudio tally_audio(SdlAudio* audio, const GameOptions& options, const formats::ArchiveSet& archives) {
  TallyAudio tally;
  if (audio == nullptr) return tally;
  if (audio->has_music_backend()) {
    tally.start = [audio, &archives] {
      audio->fade_out_music();
      // A run that is stopping starts no new song.
      if (!quit_latched()) play_music_from_archives(audio, archives, "BONUS.MDI");
    };
  }
  if (options.enhanced) tally.finish = [audio] { audio->play_sfx("SFX_WAIT_AND_PLAY"); };
  // A close does not wait for the music's fade.
  tally.stop = [audio] {
    if (quit_latched()) {
      audio->stop_music();
    } else {
      audio->fade_out_music();
    }
  };
  return tally;
}

}  // namespace vardoke::presentation
