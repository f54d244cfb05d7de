// Choosing the music backend and the effects backend once, when the audio system is built; each
// requested backend that cannot start falls back along a fixed chain with one console line per step.
#include <cstdio>
#include <utility>

#include "presentation/audio/sdl_audio.h"
#include "presentation/audio/synth_discovery.h"

namespace vardoke::presentation {

// Host ports come first, then the MT-32 emulator, then a SoundFont, then select_after_synth. A
// host request that finds no port turns into "auto" instead of failing, and once host_music is set
// nothing else is tried.
void SdlAudio::select_music_device(const std::string& music_device, const std::string& rom_dir,
                                   const std::string& soundfont, const std::string& midi_port,
                                   const std::string& mt32_model, bool music_auto_gm) {
  std::string d = music_device;
  // "mt32" is also sent to the host port, under the name "host-midi".
  if ((d == "host-midi" || d == "mt32") && !route_music_to_host("host-midi", midi_port)) d = "auto";
  if (d == "gm-host" && !route_music_to_host("gm-host", midi_port)) d = "auto";
  if (host_music) return;

  // make_mt32 yields null when it cannot start, which leaves backend_name unchanged for the checks
  // further down.
  if ((d == "auto" || d == "mt32-builtin") && backends.make_mt32) {
    synth = backends.make_mt32(rom_dir, rate, mt32_model, env);
    if (synth) backend_name = "mt32-builtin";
  }
  // "auto" tries a SoundFont only when music_auto_gm is set; "gm" is taken the same as
  // "gm-builtin".
  const bool want_gm = (d == "auto" && music_auto_gm) || d == "gm-builtin" || d == "gm";
  if (!synth && want_gm && backends.find_soundfont) {
    const std::string path = backends.find_soundfont(soundfont, env);
    if (!path.empty() && backends.make_fluid) {
      std::printf("gm-builtin: soundfont = %s\n", path.c_str());
      if (device == 0) {
        // Without a device (the render tool) nothing plays meanwhile: it is made here.
        synth = backends.make_fluid(path, rate);
        if (synth) backend_name = "gm-builtin";
      } else {
        // A General MIDI SoundFont takes seconds to read: it loads beside the game (start_synth_load).
        pending_.soundfont = path;
        pending_.device = d;
        pending_.rom_dir = rom_dir;
        pending_.midi_port = midi_port;
        backend_name = "gm-builtin";
        // This return skips select_after_synth. take_loaded_synth runs it with the saved device,
        // rom_dir and midi_port if the load ends without a synthesizer.
        return;
      }
    }
  }
  select_after_synth(d, rom_dir, midi_port);
}

void SdlAudio::start_synth_load() {
  // Nothing happens unless a SoundFont was deferred, and a second call is ignored once a load
  // exists.
  if (pending_.soundfont.empty() || pending_.load) return;
  // The effects that are to come from the synthesizer are rendered on the load's thread as well.
  const int effects_rate = !pending_.sfx_backend.empty() && device != 0 ? rate : 0;
  pending_.load = std::make_unique<SynthLoad>(
      [make = backends.make_fluid, path = pending_.soundfont, r = rate] { return make(path, r); }, effects_rate);
}

void SdlAudio::take_loaded_synth() {
  if (!pending_.load) return;
  std::optional<MadeSynth> made = pending_.load->take();
  if (!made) return;
  pending_.load.reset();
  // Clearing the path before select_sfx_backend runs makes that call choose at once instead of
  // deferring again.
  pending_.soundfont.clear();
  if (made->synth) {
    std::lock_guard lock(mixer_mutex);
    synth = std::move(made->synth);
  } else {
    // Resetting the name to "none" lets select_after_synth explain the failure and fall back to
    // AdLib. An "auto" request reaches the host port or AdLib instead.
    backend_name = "none";
    select_after_synth(pending_.device, pending_.rom_dir, pending_.midi_port);
  }
  loaded_effects_ = std::move(made->effects);
  if (const std::string sfx = std::exchange(pending_.sfx_backend, {}); !sfx.empty()) select_sfx_backend(sfx);
  // The effects are cleared whether or not prerender_synth_sfx took them, for example when no
  // synthesizer came of the load.
  loaded_effects_.clear();
  // The announcement comes after the selection has finished, so it names the backend that actually
  // plays.
  if (announce_pending_) {
    announce_pending_ = false;
    announce_music_backend();
  }
  // The optional is moved out and reset before the replay, so the song plays only once.
  if (pending_.song) {
    const auto [mdi, song_id] = std::move(*pending_.song);
    pending_.song.reset();
    play_song(mdi, song_id);
  }
}

void SdlAudio::announce_music_backend() {
  // A SoundFont that turns out unreadable ends elsewhere in the chain: name only what plays.
  if (synth_loading()) {
    announce_pending_ = true;
    return;
  }
  std::printf("audio: music backend = %s\n", backend_name.c_str());
  // The flush makes the line appear at once even when stdout is buffered, as it is in a pipe.
  std::fflush(stdout);
}

void SdlAudio::select_after_synth(const std::string& d, const std::string& rom_dir, const std::string& midi_port) {
  if (!synth && d == "auto") {
    if (host.open(midi_port)) {
      host_music = true;
      const bool mt32 = is_preferred_midi_port(host.port_name);
      backend_name = mt32 ? "host-midi" : "gm-host";
      std::printf("%s: no MT-32 ROMs or SoundFont found — routing %s music to \"%s\" (use --music-device opl for "
                  "AdLib)\n",
                  backend_name.c_str(), mt32 ? "MT-32" : "GM", host.port_name.c_str());
      return;
    }
  }
  // Example: "mt32-builtin" with no ROMs skips this branch and reaches the fallback below, which
  // sets fell_back; "off" and "none" stay silent.
  if (d == "opl" || (d == "auto" && !synth)) {
    start_opl_music();
    return;
  }
  if (backend_name == "none" && d != "off" && d != "none") {
    explain_music_failure(d, rom_dir);
    start_opl_music();
    fell_back = true;
    std::fprintf(stderr, "audio: falling back to AdLib FM music.\n");
  }
}

bool SdlAudio::route_music_to_host(const char* name, const std::string& midi_port) {
  if (!host.open(midi_port)) {
    std::fprintf(stderr, "%s: no MIDI output available; falling back to the auto synth chain.\n", name);
    return false;
  }
  host_music = true;
  backend_name = name;
  std::printf("%s: routing %smusic to port \"%s\"\n", name, backend_name == "gm-host" ? "GM " : "",
              host.port_name.c_str());
  return true;
}

void SdlAudio::start_opl_music() {
  // The player is built outside the lock, so the mixer waits only for the pointer swap.
  auto player = std::make_unique<OplMusicPlayer>(rate);
  std::lock_guard lock(mixer_mutex);
  opl_music = std::move(player);
  backend_name = "opl";
}

void SdlAudio::explain_music_failure(const std::string& d, const std::string& rom_dir) const {
  if (d == "gm-builtin") {
    std::fprintf(stderr,
                 "audio: gm-builtin unavailable — FluidSynth loaded, but no SoundFont was found.  Pass --soundfont "
                 "<file.sf2> or install one.\n");
  } else if (d == "mt32-builtin" && backends.mt32_library_loads && !backends.mt32_library_loads()) {
    std::fprintf(stderr, "audio: mt32-builtin unavailable — libmt32emu could not be loaded.\n");
  } else if (d == "mt32-builtin") {
    std::fprintf(stderr, "audio: mt32-builtin unavailable — no MT-32/CM-32L ROM pair found.  Searched: ");
    for (const std::string& folder : mt32_rom_dirs(rom_dir, env)) std::fprintf(stderr, "%s ", folder.c_str());
    std::fprintf(stderr,
                 "\n  Need CM32L_CONTROL.ROM + CM32L_PCM.ROM, or MT32_CONTROL.ROM + MT32_PCM.ROM (any case).\n");
  } else {
    std::fprintf(stderr, "audio: music device '%s' could not start.  Check the device name for typos.\n", d.c_str());
  }
}

void SdlAudio::select_sfx_backend(std::string value) {
  // Effects that are to come from the SoundFont still loading are chosen once it has loaded or failed;
  // until then the game's recordings play.
  const bool from_synth = value == "auto" || value == "midi" || value == "mt32-sfx" || value == "gm-sfx";
  // From the effects choice, only the kinds that need the synthesizer are deferred; the saved
  // value comes back from take_loaded_synth.
  if (!pending_.soundfont.empty() && from_synth) {
    pending_.sfx_backend = std::move(value);
    value = "sb-dac";
  }
  if (value == "auto") {
    // "auto" never picks AdLib effects: with "opl" music it gives "sb-dac".
    value = backend_name == "mt32-builtin" ? "mt32-sfx" : backend_name == "gm-builtin" ? "gm-sfx" : "sb-dac";
  }
  // An unknown value sets none of the three flags, the same as "sb-dac", so only the recordings
  // play.
  synth_sfx = value == "midi" || value == "mt32-sfx" || value == "gm-sfx";
  opl_sfx = value == "opl";
  sfx_off = value == "none" || value == "off";
  if (opl_sfx) prerender_opl_sfx();
  if (synth_sfx) prerender_synth_sfx();
}

}  // namespace vardoke::presentation
