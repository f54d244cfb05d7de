#pragma once
// Emulated YMF262 (OPL3) FM chip: 18 channels, 36 operator slots, two- and four-operator voices, the
// five-drum rhythm mode and four outputs A, B, C, D. It runs at the native rate of 49716 frames per
// second and interpolates linearly to the rate given to reset. A plain object its owner drives: no
// clock, threads, locks or allocation inside. The chip points into itself, so it is neither copied nor
// moved; owners keep it in place (a member or a unique_ptr).
//
// Register map. Register numbers are 9 bits: bit 8 selects bank 1 (channels 9..17, slots 18..35).
//
//   reg       7     6     5     4     3     2     1     0
//   0x008   | -   | NTS | -   | -   | -   | -   | -   | -   |  key-scale split bit of the F-number
//   0x104   | -   | -   | 4P5 | 4P4 | 4P3 | 4P2 | 4P1 | 4P0 |  4-op pairs (0,3)(1,4)(2,5)(9,12)(10,13)(11,14)
//   0x105   | -   | -   | -   | -   | -   | -   | -   | NEW |  OPL3 mode; clear = OPL2-compatible
//   0x20+o  | AM  | VIB | EGT | KSR |        MULT           |  tremolo, vibrato, sustaining, key-scale rate
//   0x40+o  |    KSL    |               TL                  |  key-scale select, total level
//   0x60+o  |          AR           |          DR           |  attack rate, decay rate
//   0x80+o  |          SL           |          RR           |  sustain level, release rate
//   0xE0+o  | -   | -   | -   | -   | -   |       WS        |  waveform (0..3 unless OPL3 mode)
//   0xA0+c  |                 F-number bits 0..7            |
//   0xB0+c  | -   | -   | KON |      BLOCK      | F-num 9..8|  key on, octave
//   0x0BD   | DAM | DVB | RHY | BD  | SD  | TOM | TC  | HH  |  depths, rhythm mode, drum keys (bank 0 only)
//   0xC0+c  | D   | C   | B   | A   |       FB        | CON |  output masks (OPL3 mode), feedback, connection
//
//   o: operator offset 0..5, 8..13, 16..21 naming slots 0..17 of the bank; other offsets are ignored.
//   c: channel 0..8 of the bank; 9..15 are ignored. Register 0x1BD has no function.
//   Not emulated (writes ignored): 0x01, the timers 0x02..0x04 and their status, 0x101..0x103, the
//   0x10 and 0xD0 groups. Nothing is ever read back.
#include <array>
#include <cstdint>

#include "presentation/audio/opl3_channel.h"
#include "presentation/audio/opl3_slot.h"

namespace vardoke::presentation {

class Opl3Chip {
 public:
  static constexpr int kNativeRate = 49716;
  // Output rates outside this range are clamped by reset: a rate below 49 would make the resampler's
  // ratio 0 and its loop endless, and a huge rate would overflow the ratio.
  static constexpr int kMinRate = 8000;
  static constexpr int kMaxRate = 192000;

  Opl3Chip();
  Opl3Chip(const Opl3Chip&) = delete;
  Opl3Chip& operator=(const Opl3Chip&) = delete;

  // Power-on state for output at `rate` frames per second (clamped to kMinRate..kMaxRate).
  void reset(int rate);
  // One register write; `reg` is the 9-bit register number.
  void write(std::uint16_t reg, std::uint8_t value);
  // One output frame at the reset rate: outputs A, B, C, D.
  void next_frame(std::int16_t out[4]);
  // One native frame; B and D are the mixes of the previous native frame.
  void native_frame(std::int16_t out[4]);

  std::array<Opl3Channel, 18> channels{};
  std::array<Opl3Slot, 36> slots{};
  std::uint16_t sample_counter = 0;
  std::uint64_t env_timer = 0;  // 36 bits
  std::uint8_t env_timer_carry = 0;
  std::uint8_t env_odd = 0;
  std::uint8_t env_shift_add = 0;
  std::uint8_t env_timer_low = 0;
  std::uint8_t opl3_mode = 0;
  std::uint8_t note_select = 0;
  std::uint8_t rhythm_bits = 0;
  std::uint8_t vibrato_position = 0;
  std::uint8_t vibrato_shift = 0;
  std::uint8_t tremolo_value = 0;
  std::uint8_t tremolo_position = 0;
  std::uint8_t tremolo_shift = 0;
  std::uint32_t noise_register = 0;
  std::int16_t zero = 0;
  std::array<std::int32_t, 4> mix{};
  // Phase bits of the hi-hat (slot 13) and top cymbal (slot 17) that the rhythm phases combine.
  std::uint8_t hh_bit2 = 0, hh_bit3 = 0, hh_bit7 = 0, hh_bit8 = 0, tc_bit3 = 0, tc_bit5 = 0;
  // Resampler: native frames per output frame in 1/1024 units, and the position between frames.
  std::int32_t rate_ratio = 0;
  std::int32_t rate_position = 0;
  std::array<std::int16_t, 4> previous_frame{};
  std::array<std::int16_t, 4> current_frame{};
  // Every slot's output again, where the mix sums them: bank 0 in lanes 0..17, bank 1 in 24..41, the
  // rest 0. Written by the slot steps.
  static constexpr std::size_t kMixLanes = 48;
  static constexpr std::size_t kBank1Lane = 24;
  alignas(16) std::array<std::int16_t, kMixLanes> mix_lanes{};

  // The constant 0 that a slot without tremolo reads.
  static constexpr std::uint8_t kNoTremolo = 0;

 private:
  void write_operator(std::uint8_t group, Opl3Slot& slot, std::uint8_t value);
  void write_rhythm(std::uint8_t value);
  void write_four_operator_select(std::uint8_t value);
  void write_connection(Opl3Channel& channel, std::uint8_t value);
  void mix_outputs(std::int32_t& first, std::int32_t& second, bool outputs_a_c);
  void step_timers();
  void rebuild_mix_weights();
  void update_vibrato_steps();
  [[nodiscard]] bool bank1_is_idle() const;

  // The outputs as weighted sums of slot outputs: a channel's four sources, counted in every output
  // whose mask the channel has set. A channel's sum never leaves 16 bits (four outputs of at most 4085),
  // so adding the slots' weighted outputs gives the same sums as adding masked channel sums. Rebuilt
  // before the next frame after any write that can move a source or a mask. Lanes as in mix_lanes.
  alignas(16) std::array<std::array<std::int16_t, 48>, 4> mix_weights_{};
  bool mix_weights_stale_ = true;
  bool mix_c_d_ = false;  // some slot reaches output C or D (only in OPL3 mode)
  std::uint64_t rate_reciprocal_ = 0;  // of rate_ratio, for opl3_resample_divide
  // Bank 1 at rest: every slot of it silent with output, feedback and F-number 0 and a non-negative
  // phase, so a frame would only step the noise register through it. Cleared by any bank-1 write and
  // found again by a check every 64 frames.
  bool bank1_idle_ = true;
};

// The resampler divides by rate_ratio through a multiplication: 2^39 / ratio rounded up. For a ratio
// below 2^12 and a numerator below 2^27 in size (the resampler's: a 16-bit sample times weights that
// sum to the ratio) the product fits 64 bits and the quotient is exactly the truncated division.
inline constexpr unsigned kOpl3ReciprocalShift = 39;
[[nodiscard]] inline std::uint64_t opl3_resample_reciprocal(std::int32_t ratio) {
  const auto d = static_cast<std::uint64_t>(ratio);
  return ((std::uint64_t{1} << kOpl3ReciprocalShift) + d - 1) / d;
}
[[nodiscard]] inline std::int32_t opl3_resample_divide(std::int32_t n, std::uint64_t reciprocal) {
  const std::uint64_t size = n < 0 ? static_cast<std::uint64_t>(-std::int64_t{n}) : static_cast<std::uint64_t>(n);
  const auto quotient = static_cast<std::int32_t>((size * reciprocal) >> kOpl3ReciprocalShift);
  return n < 0 ? -quotient : quotient;
}

}  // namespace vardoke::presentation
