#include "presentation/audio/fluid_synth.h"

#include <fluidsynth.h>

namespace vardoke::presentation {
namespace {

// The game's songs through a General MIDI SoundFont come out about as loud as through the AdLib
// player at this gain (the first level's song within a dB), so switching the music device keeps the
// music's balance with the effects.
constexpr double kSynthGain = 0.2;

struct SettingsDeleter {
  void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};
struct SynthDeleter {
  void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};

class FluidSynth : public PcmMidiSynth {
 public:
  // The synthesizer is declared after the settings so that it is deleted first.
  FluidSynth(std::unique_ptr<fluid_settings_t, SettingsDeleter> settings,
             std::unique_ptr<fluid_synth_t, SynthDeleter> synth)
      : settings_(std::move(settings)), synth_(std::move(synth)) {}

  void send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override {
    fluid_synth_t* s = synth_.get();
    const int channel = status & 0x0F;
    switch (status & 0xF0) {
      case 0x80: fluid_synth_noteoff(s, channel, data1); break;
      case 0x90: fluid_synth_noteon(s, channel, data1, data2); break;  // velocity 0 passes unchanged
      case 0xB0: fluid_synth_cc(s, channel, data1, data2); break;
      case 0xC0: fluid_synth_program_change(s, channel, data1); break;
      case 0xE0: fluid_synth_pitch_bend(s, channel, data2 << 7 | data1); break;
      default: break;  // key and channel pressure are not used
    }
  }

  void render(int frames, std::int16_t* out) override {
    if (frames <= 0) return;
    fluid_synth_write_s16(synth_.get(), frames, out, 0, 2, out, 1, 2);
  }

 private:
  std::unique_ptr<fluid_settings_t, SettingsDeleter> settings_;
  std::unique_ptr<fluid_synth_t, SynthDeleter> synth_;
};

}  // namespace

std::unique_ptr<PcmMidiSynth> make_fluid_synth(const std::string& path, int rate) {
  std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
  if (!settings) return nullptr;
  fluid_settings_setnum(settings.get(), "synth.sample-rate", rate);
  fluid_settings_setnum(settings.get(), "synth.gain", kSynthGain);
  std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
  if (!synth) return nullptr;
  if (fluid_synth_sfload(synth.get(), path.c_str(), 1) == FLUID_FAILED) return nullptr;
  return std::make_unique<FluidSynth>(std::move(settings), std::move(synth));
}

}  // namespace vardoke::presentation
