#include "prepare/sfx_catalog.h"

namespace vardoke::prepare {
namespace {

constexpr SfxSpec kSfxSpecs[] = {
    // name, set, note, velocity, channel, connection, hold_ms, release_ms
    {"SFX_HIT", 2, 24, 127, 3, 0, 800, 400},
    {"SFX_JUMP_APEX", 1, 36, 127, 3, 6, 2500, 200},
    {"SFX_GENERIC", 0, 36, 127, 3, 0, 1500, 800},
};

}  // namespace

std::span<const SfxSpec> sfx_specs() { return kSfxSpecs; }

}  // namespace vardoke::prepare
