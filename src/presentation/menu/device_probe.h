#pragma once
// What this machine can play beyond the built-in chips: MT-32 ROMs, a SoundFont, a host MIDI port.
// Listing ROM folders, searching SoundFonts and opening a MIDI client is slow, so each distinct
// (ROM folder, SoundFont) pair is probed once per process.
#include <functional>
#include <string>

namespace vardoke::presentation {

struct DeviceProbe {
  bool mt32_roms = false;
  bool soundfont = false;
  bool midi_out = false;
};

using DeviceProbeFn = std::function<DeviceProbe(const std::string& rom_dir, const std::string& soundfont)>;

// Searches the ROM folders, the SoundFont and the MIDI ports; prints nothing.
DeviceProbe probe_devices(const std::string& rom_dir, const std::string& soundfont);

// The probe the cache calls on a miss; tests put a counting one in. An empty function restores
// `probe_devices`.
void set_device_probe(DeviceProbeFn probe);

// The cached answer for the pair, keyed by rom_dir + "\n" + soundfont. Main thread only.
DeviceProbe device_probe_cache(const std::string& rom_dir, const std::string& soundfont);
// Forgets every cached pair (for tests).
void clear_device_probe_cache();

}  // namespace vardoke::presentation
