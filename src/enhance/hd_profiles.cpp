/*
 * Finds profiles by exact id with a linear scan of the table. From a profile it works out the
 * largest scale, the effective render scale and the margin for piecewise upscaling. The list of
 * ids is built from the same table on first use.
 */
#include "enhance/hd_profiles.h"

#include <algorithm>
#include <cstring>

#include "enhance/hd_profile_ids.h"

namespace vardoke::enhance {
namespace {

// Every piecewise upscale keeps at least this margin, the width the simple scalers have always had.
constexpr int kMinMargin = 4;

// A default form is Nearest with reach 0; it is returned for scales outside 2 to 6.
constexpr UpscaleForm kDefaultForm{};

}  // namespace

const std::vector<std::string>& hd_profile_ids() {
  // A local static is initialised once, even when the first calls come from several threads.
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> out;
    for (const UpscaleProfile& p : hd_profile_table()) out.emplace_back(p.id);
    return out;
  }();
  return ids;
}

const UpscaleProfile* find_hd_profile(const std::string& id) {
  for (const UpscaleProfile& p : hd_profile_table()) {
    if (id == p.id) return &p;
  }
  return nullptr;
}

const UpscaleForm& upscale_form(const UpscaleProfile& profile, int scale) {
  if (scale < 2 || scale > 6) return kDefaultForm;
  return profile.forms[scale - 2];
}

int hd_profile_max_scale(const std::string& id) {
  const UpscaleProfile* p = find_hd_profile(id);
  if (p == nullptr) return 4;
  // Only a Direct form counts. For example, smooth and eagle have Nearest at x5 and x6, so they
  // stop at 4, while xbrz reaches 6.
  if (upscale_form(*p, 6).kind == UpscaleFormKind::Direct) return 6;
  if (upscale_form(*p, 5).kind == UpscaleFormKind::Direct) return 5;
  return 4;
}

bool hd_output_active(bool enhanced, const std::string& hd_profile) { return enhanced && hd_profile != "native"; }

int effective_render_scale(bool enhanced, const std::string& hd_profile, int requested) {
  if (!hd_output_active(enhanced, hd_profile)) return 1;
  // While HD is on, a request of 0 or 1 still gives 2. For example, a request of 6 with smooth
  // gives min(6, 4) = 4.
  if (requested < 2) return 2;
  return std::min(requested, hd_profile_max_scale(hd_profile));
}

HdOutput hd_output_for(bool enhanced, const std::string& hd_profile, int requested) {
  return {hd_output_active(enhanced, hd_profile), effective_render_scale(enhanced, hd_profile, requested)};
}

int upscale_margin(const std::string& id, int scale) {
  const UpscaleProfile* p = find_hd_profile(id);
  if (p == nullptr) return kMinMargin;
  // A scale outside 2 to 6 has reach 0, so the margin is 4. MMPX at x4 runs twice, with reach 3 +
  // 2 = 5, so its margin is 5.
  return std::max(kMinMargin, upscale_form(*p, scale).reach);
}

}  // namespace vardoke::enhance
