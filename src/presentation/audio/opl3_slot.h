#pragma once
// One operator slot of the emulated FM chip: envelope generator, phase generator with vibrato and the
// rhythm phases, the noise generator step, feedback and the waveform output. The chip owns 36 slots and
// steps each once per native sample; the slot reads its channel and chip and writes only itself, the
// chip's noise register and the chip's rhythm phase bits.
//
// The step reads copies of what it needs from its channel and registers (phase step, rate key scale,
// attenuation base, feedback) that the chip's register writes keep up to date, so one step touches
// the slot's own cache lines and the chip's frame values only. A silent slot's `attenuation` is
// brought up to date on its first audible step rather than on every step.
#include <array>
#include <cstddef>
#include <cstdint>

namespace vardoke::presentation {

struct Opl3Channel;
class Opl3Chip;

enum class Opl3EnvelopeState : std::uint8_t { Attack = 0, Decay = 1, Sustain = 2, Release = 3 };

// Bits of Opl3Slot::key_bits: key-on by the channel's B0 register and by the rhythm register.
inline constexpr std::uint8_t kOpl3KeyChannel = 1;
inline constexpr std::uint8_t kOpl3KeyDrum = 2;

struct Opl3Slot {
  Opl3Channel* owner = nullptr;
  Opl3Chip* chip = nullptr;
  std::int16_t output = 0;
  std::int16_t feedback_input = 0;
  const std::int16_t* modulator = nullptr;  // own feedback_input, another slot's output or the chip's zero
  std::int16_t previous_output = 0;
  std::uint16_t env_level = 0x1FF;  // 9 bits: 0 loudest, 0x1FF silent
  std::uint16_t attenuation = 0x1FF;
  Opl3EnvelopeState env_state = Opl3EnvelopeState::Release;
  std::uint8_t key_scale_level = 0;
  const std::uint8_t* tremolo_source = nullptr;  // the chip's tremolo value, or a constant 0
  // Register fields.
  std::uint8_t vibrato_on = 0;
  std::uint8_t sustaining = 0;
  std::uint8_t key_scale_rate = 0;
  std::uint8_t multiple = 0;
  std::uint8_t key_scale_select = 0;
  std::uint8_t total_level = 0;
  std::uint8_t attack_rate = 0;
  std::uint8_t decay_rate = 0;
  std::uint8_t sustain_level = 0;  // 15 is stored as 31
  std::uint8_t release_rate = 0;
  std::uint8_t waveform = 0;
  std::uint8_t key_bits = 0;
  bool phase_restart = false;
  std::uint32_t phase_accumulator = 0;
  std::uint16_t output_phase = 0;  // low 10 bits are one waveform period
  std::uint8_t index = 0;
  // Copies kept by the chip's register writes (see update_derived).
  std::uint8_t feedback_shift = 9;    // 9 - the channel's feedback
  std::int16_t feedback_mask = 0;     // 0 without feedback
  std::uint8_t rate_key_scale = 0;    // key-scale value added to every envelope rate
  std::uint8_t tremolo_mask = 0;      // 0xFF when tremolo is on
  std::uint16_t attenuation_base = 0; // 4 * total_level + the shifted key-scale level
  std::uint32_t phase_step = 0;       // accumulator step, with vibrato at the chip's current position

  // One native sample: feedback, envelope, phase, output.
  void step();
  // Recomputes key_scale_level from the owning channel's F-number and block, then the derived copies.
  void update_key_scale_level();
  // Recomputes the derived copies from the registers and the owning channel.
  void update_derived();
  // Recomputes phase_step; the chip calls it for vibrato slots when the vibrato position or depth moves.
  void update_phase_step();
};

// The chip's values that every step of one native frame reads, taken once per frame.
struct Opl3StepValues {
  const std::array<std::array<std::uint16_t, 1024>, 8>* waves;  // opl3_wave_table()
  std::uint8_t env_odd;
  std::uint8_t env_shift_add;
  std::uint8_t env_timer_low;
  std::uint8_t tremolo;
  bool rhythm_on;
};
[[nodiscard]] Opl3StepValues opl3_step_values(const Opl3Chip& chip);

// Steps `count` consecutive slots of `chip` from slot `first`, in index order (the chip's groups of
// one native frame).
void opl3_step_slots(Opl3Chip& chip, const Opl3StepValues& values, std::size_t first, std::size_t count);

// The 23-bit noise register after `steps` slot steps, each of which shifts it once.
[[nodiscard]] std::uint32_t opl3_advance_noise(std::uint32_t noise, std::size_t steps);

}  // namespace vardoke::presentation
