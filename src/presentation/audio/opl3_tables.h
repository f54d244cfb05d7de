/*
 * Declares the fixed lookup tables read by the register decoder, the slot step and the waveform
 * table of the emulated chip.
 */
#pragma once
// Fixed tables of the emulated FM chip and its operators.
#include <array>
#include <cstdint>

namespace vardoke::presentation {

extern const std::array<std::uint16_t, 256> kOpl3LogSine;
extern const std::array<std::uint16_t, 256> kOpl3Exponent;
extern const std::array<std::uint8_t, 16> kOpl3Multiplier;
extern const std::array<std::uint8_t, 4> kOpl3KeyScaleShift;
extern const std::array<std::array<std::uint8_t, 4>, 4> kOpl3EnvelopeIncrementSteps;
extern const std::array<std::uint8_t, 16> kOpl3KeyScaleTable;
extern const std::array<std::uint8_t, 18> kOpl3ChannelFirstSlot;
// Gives the slot index for the low five bits of an operator register, negative where no slot sits.
extern const std::array<std::int8_t, 32> kOpl3OffsetSlot;

}  // namespace vardoke::presentation
