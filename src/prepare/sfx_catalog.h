#pragma once
// The process-wide catalog of AdLib sound effects: one entry per built-in effect with the instrument
// settings the executable holds for it. The tables install fills it; the audio system renders from it.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "prepare/exe_tables.h"

namespace vardoke::prepare {

struct SfxCatalogEntry {
  std::string name;
  int instrument_set = 0;                     // which of the three sets the entry took
  std::array<std::int32_t, 13> modulator{};   // operator settings, in the catalog's order
  std::array<std::int32_t, 13> carrier{};
  std::int32_t modulator_waveform = 0;
  std::int32_t carrier_waveform = 0;
  // How the effect is played: FB and CON of the operators are carried but unused, the connection
  // byte (register 0xC0 + channel) takes their place.
  std::int32_t note = 60;  // MIDI note number
  std::int32_t velocity = 127;
  std::int32_t channel = 0;  // OPL channel 0..8
  std::int32_t connection = 0;
  std::int32_t hold_ms = 0;  // key on
  std::int32_t release_ms = 0;  // after key off
};

// One built-in effect: its name, the instrument set it takes and how it is played.
struct SfxSpec {
  const char* name;
  int instrument_set;
  std::int32_t note;
  std::int32_t velocity;
  std::int32_t channel;
  std::int32_t connection;
  std::int32_t hold_ms;
  std::int32_t release_ms;
};

// The built-in effects in catalog order.
std::span<const SfxSpec> sfx_specs();

// Clears the catalog and adds the built-in effects of sfx_specs: "SFX_HIT" takes set 2,
// "SFX_JUMP_APEX" set 1, every other effect set 0.
void build_sfx_catalog(const SfxInstruments& instruments);
// The effect names in catalog order (empty before the first build).
std::vector<std::string> sfx_names();
// The entry of that name, or null; valid until the next build.
const SfxCatalogEntry* find_sfx(const std::string& name);

}  // namespace vardoke::prepare
