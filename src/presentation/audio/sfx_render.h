#pragma once
// Renders one AdLib sound effect of the catalog on a fresh emulated FM chip: the instrument on one
// channel, the key held for hold_ms, then released for release_ms.
#include <cstdint>
#include <vector>

#include "prepare/sfx_catalog.h"

namespace vardoke::presentation {

// Interleaved stereo (chip outputs A and B); empty when the entry's channel, waveforms or note, or the
// rate, cannot be rendered.
[[nodiscard]] std::vector<std::int16_t> render_sfx(const prepare::SfxCatalogEntry& entry, int rate);

}  // namespace vardoke::presentation
