/*
 * Offline tool modes. render_audio_tool reads a song file and renders a bounded number of frames
 * through the configured music backend at a checked rate. It then writes a WAV or prints a digest
 * line. render_sfx_tool builds the effect catalog from the game executable and renders one named
 * effect or all of them the same way. Digests hash the samples, so a run that produces the same
 * samples prints the same line. 77 reports that this setup has nothing to render with, kept apart
 * from real failures.
 */
#include "app/tool_modes.h"

#include <cmath>
#include <cstdio>

#include "core/file_read.h"
#include "core/fnv1a.h"
#include "prepare/exe_tables.h"
#include "prepare/game_exe.h"
#include "prepare/game_locations.h"
#include "prepare/sfx_catalog.h"
#include "presentation/audio/audio_backends.h"
#include "presentation/audio/sdl_audio.h"
#include "presentation/audio/sfx_render.h"
#include "presentation/audio/wav_file.h"
#include "presentation/menu/audio_settings.h"

namespace vardoke::app {
namespace {

constexpr int kSkipped = 77;
constexpr int kDefaultToolRate = 44100;
// 600 seconds at the highest accepted rate of 192000 Hz is 115,200,000 frames, which still fits
// the int frame count.
constexpr double kMaxRenderSeconds = 600;

// Rates outside 8000–192000 (0, 4000, 384000) fall back to 44100.
int tool_rate(const PlaySettings& settings) {
  return settings.audio_rate >= 8000 && settings.audio_rate <= 192000 ? settings.audio_rate : kDefaultToolRate;
}

}  // namespace

// Each sample is split into low then high byte whatever the host's byte order, so the digest is
// the same on every platform: -2 becomes 0xFFFE, hashed as FE then FF.
std::string sample_digest(std::span<const std::int16_t> samples) {
  std::uint64_t hash = core::kFnvOffsetBasis;
  for (std::int16_t s : samples) {
    const auto u = static_cast<std::uint16_t>(s);
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8)};
    hash = core::fnv1a64(bytes, hash);
  }
  // 16 hex digits plus the terminating null.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Only '/' counts as a separator. "out/mix.wav" with "door" gives "out/mix_door.wav"; "out.d/mix"
// has its dot before the slash and gives "out.d/mix_door".
std::string effect_output_path(const std::string& path, const std::string& name) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "_" + name;
  return path.substr(0, dot) + "_" + name + path.substr(dot);
}

int render_audio_tool(const CliArgs& args, const PlaySettings& settings, const presentation::AudioEnvironment& env) {
  const double secs = args.render_audio_secs;
  // Written as a negated range so that NaN is rejected too.
  if (!(secs >= 0 && secs <= kMaxRenderSeconds)) {
    std::fprintf(stderr, "render-audio: --render-audio-secs must be between 0 and 600 (got %g)\n", secs);
    return 2;
  }
  const std::string& path = args.render_audio;
  const core::FileBytes file = core::read_bounded_file(path, core::kSongFileLimit);
  if (!file) {
    std::fprintf(stderr, "render-audio: cannot read %s\n", file.message.c_str());
    return 1;
  }
  const std::vector<std::uint8_t>& song = file.bytes;
  if (song.empty()) {
    std::fprintf(stderr, "render-audio: cannot read %s: empty\n", path.c_str());
    return 1;
  }
  const int rate = tool_rate(settings);
  presentation::AudioConfig config = presentation::audio_config_from(settings, env);
  config.audio_rate = rate;
  config.offline = true;
  presentation::SdlAudio audio(config);
  // A backend that fell back to another one counts as none, so a missing ROM or SoundFont gives a
  // skip rather than a render on the wrong synth.
  if (!audio.has_music_backend() || audio.music_fell_back()) {
    std::fprintf(stderr, "render-audio: no synth backend for '%s' — SKIP (MT-32 needs ROMs; GM needs a SoundFont)\n",
                 settings.music_device.c_str());
    return kSkipped;
  }
  // Truncates toward zero: 44100 Hz for 1.5 seconds is 66150 frames.
  const int frames = static_cast<int>(rate * secs);
  const std::vector<std::int16_t> samples = audio.render_offline(song, frames);
  // Zero seconds gives zero frames and goes on to write or digest an empty render; only empty
  // output with frames expected is a failure.
  if (samples.empty() && frames > 0) {
    std::fprintf(stderr, "render-audio: %s is not a song the %s backend can play\n", path.c_str(),
                 audio.backend_name.c_str());
    return 1;
  }
  if (!args.render_audio_out.empty()) {
    if (!presentation::write_wav(args.render_audio_out, samples, rate)) {
      std::fprintf(stderr, "render-audio: could not write %s\n", args.render_audio_out.c_str());
      return 1;
    }
    std::printf("render-audio: %d frames @ %d Hz (%s) -> %s\n", frames, rate, audio.backend_name.c_str(),
                args.render_audio_out.c_str());
  } else {
    std::printf("%s  %d  %s\n", sample_digest(samples).c_str(), frames, audio.backend_name.c_str());
  }
  return 0;
}

int render_sfx_tool(const CliArgs& args, const PlaySettings& settings) {
  const std::filesystem::path folder = prepare::resolve_game_dir(args.game_dir);
  std::vector<std::uint8_t> exe;
  // Any exception while reading the executable or building the catalog is a skip. The catalog must
  // be built before sfx_names and find_sfx are used below.
  try {
    exe = prepare::read_game_exe(folder);
    prepare::build_sfx_catalog(prepare::read_sfx_instruments(exe));
  } catch (const std::exception&) {
    std::fprintf(stderr, "render-sfx: no game executable under '%s' — SKIP\n", folder.string().c_str());
    return kSkipped;
  }
  const int rate = tool_rate(settings);
  const std::vector<std::string> names =
      args.render_sfx == "all" ? prepare::sfx_names() : std::vector<std::string>{args.render_sfx};
  if (names.empty()) {
    std::fprintf(stderr, "render-sfx: no SFX in the catalog — SKIP\n");
    return kSkipped;
  }
  int produced = 0;
  bool write_failed = false;
  for (const std::string& name : names) {
    const prepare::SfxCatalogEntry* entry = prepare::find_sfx(name);
    // A name the catalog lacks renders nothing and is reported like an effect that produced no
    // samples.
    const std::vector<std::int16_t> samples = entry ? presentation::render_sfx(*entry, rate) : std::vector<std::int16_t>{};
    if (samples.empty()) {
      std::fprintf(stderr, "render-sfx: '%s' produced nothing\n", name.c_str());
      continue;
    }
    ++produced;
    if (args.render_audio_out.empty()) {
      std::printf("%s  %zu  %s\n", sample_digest(samples).c_str(), samples.size(), name.c_str());
      continue;
    }
    const std::string path =
        names.size() > 1 ? effect_output_path(args.render_audio_out, name) : args.render_audio_out;
    if (!presentation::write_wav(path, samples, rate)) {
      std::fprintf(stderr, "render-sfx: could not write %s\n", path.c_str());
      write_failed = true;
      continue;
    }
    std::printf("render-sfx: %s -> %s\n", name.c_str(), path.c_str());
  }
  // One failed write outranks any successes; with no write failures, producing nothing at all is a
  // skip.
  if (write_failed) return 1;
  return produced > 0 ? 0 : kSkipped;
}

int list_midi_ports_tool(const CliArgs&) {
  const std::vector<std::string> names = presentation::list_midi_output_ports(presentation::make_rtmidi_client);
  // Finding no ports is not an error, so the exit code stays 0.
  if (names.empty()) {
    std::printf(
        "No MIDI output ports found.  Connect a MIDI device, run MUNT, or create a virtual MIDI port (CoreMIDI / "
        "ALSA seq).\n");
    return 0;
  }
  std::printf("Available MIDI output ports:\n");
  for (std::size_t i = 0; i < names.size(); ++i) std::printf("  %zu: %s\n", i, names[i].c_str());
  return 0;
}

}  // namespace vardoke::app
