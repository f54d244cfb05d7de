/*
 * Probes for MT-32 ROMs, a SoundFont and MIDI output ports, and caches the answers per ROM folder
 * and SoundFont pair. probe_devices runs the three checks. DeviceProbeCache wraps it, or an
 * injected function, in a map keyed by both strings.
 */
#include "presentation/menu/device_probe.h"

#include <filesystem>
#include <map>

#include "presentation/audio/audio_backends.h"
#include "presentation/audio/midi_out_client.h"
#include "presentation/audio/synth_discovery.h"

namespace vardoke::presentation {
namespace {

// Returns true at the first candidate folder whose listing holds either ROM pair; the CM-32L pair
// is checked first.
bool roms_present(const std::string& rom_dir, const AudioEnvironment& env) {
  for (const std::string& folder : mt32_rom_dirs(rom_dir, env)) {
    const std::vector<std::string> listing = list_file_names(folder);
    if (rom_pair_present(listing, "CM32L_CONTROL.ROM", "CM32L_PCM.ROM") ||
        rom_pair_present(listing, "MT32_CONTROL.ROM", "MT32_PCM.ROM")) {
      return true;
    }
  }
  return false;
}

// The MIDI library writes its own complaint to the console when the host has no MIDI sequencer; a
// probe that must stay quiet asks for the ports only where the sequencer's device exists.
bool midi_ports_present() {
  std::error_code error;
  // The error_code overload of exists reports false instead of throwing, so an unreadable path
  // counts as no sequencer.
  if (!std::filesystem::exists("/dev/snd/seq", error)) return false;
  return !list_midi_output_ports(make_rtmidi_client).empty();
}

}  // namespace

DeviceProbe probe_devices(const std::string& rom_dir, const std::string& soundfont, const AudioEnvironment& env) {
  DeviceProbe found;
  found.mt32_roms = roms_present(rom_dir, env);
  found.soundfont = !find_soundfont(soundfont, env).empty();
  found.midi_out = midi_ports_present();
  return found;
}

// The lambda holds its own copy of env, so the cache does not depend on the caller's object
// staying alive.
DeviceProbeCache::DeviceProbeCache(const AudioEnvironment& env)
    : probe_([env](const std::string& rom_dir, const std::string& soundfont) {
        return probe_devices(rom_dir, soundfont, env);
      }) {}

DeviceProbeCache::DeviceProbeCache(DeviceProbeFn probe) : probe_(std::move(probe)) {}

DeviceProbe DeviceProbeCache::get(const std::string& rom_dir, const std::string& soundfont) {
  // The newline keeps pairs such as ("ab", "c") and ("a", "bc") under separate keys.
  const std::string key = rom_dir + "\n" + soundfont;
  if (const auto it = probed_.find(key); it != probed_.end()) return it->second;
  const DeviceProbe found = probe_(rom_dir, soundfont);
  // Negative answers are stored too, so a missing device is not searched for again on the next
  // get.
  probed_.emplace(key, found);
  return found;
}

}  // namespace vardoke::presentation
