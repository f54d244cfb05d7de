/*
 * Holds one process-wide catalog vector, which build_sfx_catalog refills from the built-in specs
 * and the instruments read from the executable. The name lookups read that same vector, so they
 * see only the latest build.
 */
#include "prepare/sfx_catalog.h"

#include <algorithm>

namespace vardoke::prepare {
namespace {

std::vector<SfxCatalogEntry>& catalog() {
  static std::vector<SfxCatalogEntry> entries;
  return entries;
}

}  // namespace

void build_sfx_catalog(const SfxInstruments& instruments) {
  auto& entries = catalog();
  // Clearing the vector leaves pointers from earlier find_sfx calls dangling.
  entries.clear();
  for (const SfxSpec& sfx : sfx_specs()) {
    const auto& set = instruments.sets[static_cast<std::size_t>(sfx.instrument_set)];
    SfxCatalogEntry entry;
    entry.name = sfx.name;
    entry.instrument_set = sfx.instrument_set;
    // The first 13 values of each set go to the modulator and the next 13 to the carrier; values
    // 26 and 27 are their waveforms.
    std::copy(set.begin(), set.begin() + 13, entry.modulator.begin());
    std::copy(set.begin() + 13, set.begin() + 26, entry.carrier.begin());
    entry.modulator_waveform = set[26];
    entry.carrier_waveform = set[27];
    entry.note = sfx.note;
    entry.velocity = sfx.velocity;
    entry.channel = sfx.channel;
    entry.connection = sfx.connection;
    entry.hold_ms = sfx.hold_ms;
    entry.release_ms = sfx.release_ms;
    entries.push_back(std::move(entry));
  }
}

std::vector<std::string> sfx_names() {
  std::vector<std::string> names;
  for (const SfxCatalogEntry& entry : catalog()) names.push_back(entry.name);
  return names;
}

const SfxCatalogEntry* find_sfx(const std::string& name) {
  for (const SfxCatalogEntry& entry : catalog()) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

}  // namespace vardoke::prepare
