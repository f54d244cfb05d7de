#pragma once
// The fixed voice map of the AdLib music player: MIDI channels 0..5 are two-operator melodic voices
// on chip channels 0..5; channels 6..10 are the rhythm-mode drums. Operators 0..17 are the slots of
// chip bank 0 in register-offset order.
#include <array>
#include <cstdint>

namespace vardoke::presentation {

inline constexpr int kOplMusicChannels = 11;  // MIDI channels 0..10
inline constexpr int kOplMelodicChannels = 6;  // 0..5; 6..10 are drums

struct OplVoice {
  int first_operator;
  int second_operator;      // -1: a one-operator drum
  std::uint8_t drum_key;    // its bit in register 0xBD, 0 for a melodic voice
};

struct OplOperator {
  std::uint8_t register_offset;  // added to 0x20, 0x40, 0x60, 0x80, 0xE0
  std::uint8_t chip_channel;
  bool carrier;
};

extern const std::array<OplVoice, kOplMusicChannels> kOplMusicVoices;
extern const std::array<OplOperator, 18> kOplMusicOperators;

}  // namespace vardoke::presentation
