// The seven HD profiles. Forms are listed for the scales 2, 3, 4, 5 and 6.
#include "enhance/eagle.h"
#include "enhance/hd_profiles.h"
#include "enhance/mmpx.h"
#include "enhance/omniscale.h"
#include "enhance/scale_nx.h"
#include "enhance/xbrz.h"

namespace vardoke::enhance {
namespace {

void xbrz_ycbcr(const Rgba& rgba, int width, int height, int factor, Rgba& out) {
  xbrz_scale_into(rgba, width, height, factor, out, XbrzDistance::YCbCr);
}

using K = UpscaleFormKind;

constexpr UpscaleForm kNearest{K::Nearest, "nearest", nullptr, nullptr, 0};

constexpr UpscaleForm direct(const char* label, FixedScaleFn fn, int reach) {
  return {K::Direct, label, fn, nullptr, reach};
}
constexpr UpscaleForm direct(const char* label, FactorScaleFn fn, int reach) {
  return {K::Direct, label, nullptr, fn, reach};
}
// A family without a 3x form; Scale3x (reach 1) stands in.
constexpr UpscaleForm missing(const char* label) { return {K::Missing, label, nullptr, nullptr, 1}; }
// The 2x scaler over its own output: the second pass reads reach 2x pixels, half as many source pixels.
constexpr UpscaleForm twice(const char* label, FixedScaleFn fn, int reach) {
  return {K::Twice, label, fn, nullptr, reach + (reach + 1) / 2};
}

// Reach of each scaler: Scale2x, Scale3x and Eagle read their direct neighbours, OmniScale and xBRZ
// two pixels out, MMPX three.
const UpscaleForm kXbrz = direct("xBRZ", xbrz_ycbcr, 2);
const UpscaleForm kOmni = direct("OmniScale", omniscale_into, 2);

const UpscaleProfile kProfiles[] = {
    {"native", "Off", 1, {kNearest, kNearest, kNearest, kNearest, kNearest}},
    {"retro", "Nearest", 1, {kNearest, kNearest, kNearest, kNearest, kNearest}},
    {"smooth",
     "Scale2x/3x",
     1,
     {direct("Scale2x", scale2x_into, 1), direct("Scale3x", scale3x_into, 1), twice("Scale2x", scale2x_into, 1), kNearest, kNearest}},
    {"eagle", "Eagle", 1, {direct("Eagle", eagle_2x_into, 1), missing("Eagle"), twice("Eagle", eagle_2x_into, 1), kNearest, kNearest}},
    {"xbrz", "xBRZ", 0, {kXbrz, kXbrz, kXbrz, kXbrz, kXbrz}},
    {"mmpx", "MMPX", 1, {direct("MMPX", mmpx_2x_into, 3), missing("MMPX"), twice("MMPX", mmpx_2x_into, 3), kNearest, kNearest}},
    {"omniscale", "OmniScale", 0, {kOmni, kOmni, kOmni, kOmni, kOmni}},
};

}  // namespace

std::span<const UpscaleProfile> hd_profile_table() { return kProfiles; }

}  // namespace vardoke::enhance
