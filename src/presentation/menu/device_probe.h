#pragma once
// What this machine can play beyond the built-in chips: MT-32 ROMs, a SoundFont, a host MIDI port.
// Listing ROM folders, searching SoundFonts and opening a MIDI client is slow, so each distinct
// (ROM folder, SoundFont) pair is probed once per session, which holds the answers.
#include <functional>
#include <map>
#include <string>

#include "presentation/audio/audio_config.h"

namespace vardoke::presentation {

struct DeviceProbe {
  bool mt32_roms = false;
  bool soundfont = false;
  bool midi_out = false;
};

using DeviceProbeFn = std::function<DeviceProbe(const std::string& rom_dir, const std::string& soundfont)>;

// Searches the ROM folders, the SoundFont (both also where `env` points) and the MIDI ports; prints
// nothing.
DeviceProbe probe_devices(const std::string& rom_dir, const std::string& soundfont, const AudioEnvironment& env);

// The answers of one session. Main thread only.
class DeviceProbeCache {
 public:
  // Misses run `probe_devices` with the program's audio environment, read where it started.
  explicit DeviceProbeCache(const AudioEnvironment& env);
  // `probe` runs on a miss (tests put a counting one in).
  explicit DeviceProbeCache(DeviceProbeFn probe);

  // The cached answer for the pair.
  DeviceProbe get(const std::string& rom_dir, const std::string& soundfont);

 private:
  DeviceProbeFn probe_;
  std::map<std::string, DeviceProbe> probed_;  // by rom_dir + "\n" + soundfont
};

}  // namespace vardoke::presentation
