#include "enhance/upscale.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "enhance/hd_profiles.h"
#include "enhance/nearest_scale.h"
#include "enhance/scale_nx.h"
#include "enhance/upscale_stats.h"

namespace vardoke::enhance {

std::atomic<std::uint32_t> missing_3x_warned{0};

namespace {

std::atomic<UpscaleNoticeSink> notice_sink{nullptr};

void give_notice(const char* line) {
  if (const UpscaleNoticeSink sink = notice_sink.load()) sink(line);
}

std::vector<std::uint8_t> run_form(const UpscaleProfile& profile, const UpscaleForm& form,
                                   const std::vector<std::uint8_t>& rgba, int w, int h, int scale) {
  switch (form.kind) {
    case UpscaleFormKind::Direct:
      if (form.fixed_fn != nullptr) return form.fixed_fn(rgba, w, h);
      return form.factor_fn(rgba, w, h, scale);
    case UpscaleFormKind::Twice: {
      const std::vector<std::uint8_t> mid = form.fixed_fn(rgba, w, h);
      return form.fixed_fn(mid, 2 * w, 2 * h);
    }
    case UpscaleFormKind::Missing: {
      const auto row = static_cast<unsigned>(&profile - hd_profile_table().data());
      const std::uint32_t bit = 1u << row;
      if ((missing_3x_warned.fetch_or(bit) & bit) == 0) {
        char line[160];
        std::snprintf(line, sizeof line, "vardoke: hd-profile '%s' has no 3x form; x3 uses Scale3x.\n", profile.id);
        give_notice(line);
      }
      return scale3x(rgba, w, h);
    }
    case UpscaleFormKind::Nearest:
      break;
  }
  if (scale <= 1) return rgba;
  return nearest_scale(rgba, w, h, scale);
}

}  // namespace

void set_upscale_notice_sink(UpscaleNoticeSink sink) { notice_sink.store(sink); }

std::vector<std::uint8_t> upscale_rgba(const std::vector<std::uint8_t>& rgba, int width, int height, int scale,
                                       const std::string& profile) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::uint8_t> result;
  if (scale == 1) {
    result = rgba;
  } else {
    const UpscaleProfile* row = find_hd_profile(profile);
    if (row == nullptr) throw std::invalid_argument("upscale_rgba: unsupported HD profile '" + profile + "'");
    result = run_form(*row, upscale_form(*row, scale), rgba, width, height, scale);
  }
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
  const double ms = static_cast<double>(elapsed.count()) / 1e6;
  count_upscale(ms);
  if (gap_trace_on.load(std::memory_order_relaxed)) record_upscale_job(width, height, scale, ms);
  return result;
}

}  // namespace vardoke::enhance
