#pragma once
// The HD profiles: each names a family of pixel-art scalers and says, for every scale from 2 to 6,
// which scaler runs and how. The settings, the command line and the upscale dispatch all read this
// one table.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vardoke::enhance {

using Rgba = std::vector<std::uint8_t>;
// A scaler with a built-in factor: (rgba, width, height, out), writing into out (resized to fit).
using FixedScaleFn = void (*)(const Rgba&, int, int, Rgba&);
// A scaler for any factor of its range: (rgba, width, height, factor, out).
using FactorScaleFn = void (*)(const Rgba&, int, int, int, Rgba&);

enum class UpscaleFormKind : std::uint8_t {
  Direct = 0,   // one scaler pass at the requested scale
  Twice = 1,    // the 2x scaler applied to its own output
  Missing = 2,  // the family has no such form; Scale3x stands in (x3 only)
  Nearest = 3,  // plain nearest-neighbour enlargement
};

struct UpscaleForm {
  UpscaleFormKind kind = UpscaleFormKind::Nearest;
  const char* stage_label = "nearest";  // the scaler pass as the settings readout names it
  FixedScaleFn fixed_fn = nullptr;
  FactorScaleFn factor_fn = nullptr;
  // How far, in source pixels, the form reads from the pixel it enlarges (along either axis). Two
  // passes of a 2x scaler that reads r pixels reach r + ceil(r / 2). Patching a picture piecewise is
  // exact only with margins of at least this width.
  int reach = 0;
};

struct UpscaleProfile {
  const char* id;
  const char* label;
  int alpha_from_source;  // 1: alpha of a picture with transparent pixels is taken from the source
  UpscaleForm forms[5];   // scales 2, 3, 4, 5 and 6
};

// The seven profiles in table order.
std::span<const UpscaleProfile> hd_profile_table();

// The row whose id equals `id` exactly (letter case included), or null.
const UpscaleProfile* find_hd_profile(const std::string& id);

// The profile's form for `scale`; the default nearest form for a scale outside 2 to 6.
const UpscaleForm& upscale_form(const UpscaleProfile& profile, int scale);

// 6 when the x6 form is Direct, else 5 when the x5 form is, else 4; 4 for an unknown id.
int hd_profile_max_scale(const std::string& id);

// HD output is on when the enhanced presentation runs with a profile other than "native".
bool hd_output_active(bool enhanced, const std::string& hd_profile);

// 1 unless HD output is on; else the requested scale (at least 2) capped by the profile's largest
// scale, or by 4 for a profile that is not known.
int effective_render_scale(bool enhanced, const std::string& hd_profile, int requested);

// What a display is built for: the two answers above, worked out together once per build.
struct HdOutput {
  bool on = false;
  int scale = 1;
};
HdOutput hd_output_for(bool enhanced, const std::string& hd_profile, int requested);

// Margin in source pixels that piecewise upscaling needs so that its pieces join into exactly the
// picture a whole upscale gives: never below 4, wider for forms that read further (two passes of
// MMPX read 5 pixels away). An unknown id gives 4.
int upscale_margin(const std::string& id, int scale);

}  // namespace vardoke::enhance
