#include "presentation/audio/sfx_samples.h"

namespace vardoke::presentation {
namespace {

constexpr GmSfxSpec kGmSfxSpecs[] = {
    // name, channel, note, velocity, program, hold ms, second note
    {"SFX_HIT", 9, 43, 127, -1, 150, -1},
    {"SFX_JUMP_APEX", 9, 73, 127, -1, 250, -1},
    {"SFX_GENERIC", 7, 79, 127, 46, 200, 77},
    {"SFX_WAIT_AND_PLAY", 9, 49, 100, -1, 400, -1},
};

}  // namespace

std::span<const GmSfxSpec> gm_sfx_specs() { return kGmSfxSpecs; }

}  // namespace vardoke::presentation
