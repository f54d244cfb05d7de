#pragma once
// One of the 18 channels of the emulated FM chip: its two operator slots, its partner for
// four-operator voices, the F-number and block shared by its slots, and the routing of slot outputs
// into modulators and into the channel's four output sources.
#include <array>
#include <cstdint>

#include "presentation/audio/opl3_slot.h"

namespace vardoke::presentation {

class Opl3Chip;

enum class Opl3ChannelKind : std::uint8_t {
  TwoOperator = 0,
  FourOperatorFirst = 1,   // first half of a four-operator voice
  FourOperatorSecond = 2,  // second half; the voice sounds through this channel
  Drum = 3,
};

struct Opl3Channel {
  std::array<Opl3Slot*, 2> slots{};
  Opl3Channel* partner = nullptr;
  Opl3Chip* chip = nullptr;
  std::array<const std::int16_t*, 4> sources{};  // summed into the channel's output
  Opl3ChannelKind kind = Opl3ChannelKind::TwoOperator;
  std::uint16_t fnumber = 0;  // 10 bits
  std::uint8_t block_number = 0;
  std::uint8_t feedback = 0;
  std::uint8_t connection = 0;
  std::uint8_t algorithm = 0;  // bit 3: first half of a four-operator voice; bit 2: four-operator code
  std::uint8_t key_scale_value = 0;
  std::int16_t mask_a = 0;  // output masks, 0 or all ones
  std::int16_t mask_b = 0;
  std::int16_t mask_c = 0;
  std::int16_t mask_d = 0;
  std::uint8_t number = 0;

  // Recomputes the algorithm from the connection bits (of both halves of a four-operator voice) and
  // routes the channel that carries the voice.
  void derive_algorithm();
  // Points modulators and sources for the current kind and algorithm.
  void route();
  // Sets or clears a key bit on the slots a B0 key bit reaches.
  void set_key(bool on);
  // Stores a new F-number and block, recomputes the key-scale value and the slots' key-scale levels,
  // and hands them to the second half when this is the first half of a four-operator voice (the block
  // only when `share_block`: an F-number write alone leaves the second half's block as it is).
  void set_frequency(std::uint16_t new_fnumber, std::uint8_t new_block, bool share_block);
};

}  // namespace vardoke::presentation
