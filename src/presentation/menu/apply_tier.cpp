/*
 * Classifies one staged setting against what runs now. Volumes, window options, bindings and
 * smoothing are always live. Render keys compare the effective render scale before and after the
 * change. Audio device keys rebuild when they differ. Any other key, and any value equal to the
 * running one, waits for the next launch.
 */
#include "presentation/menu/apply_tier.h"

#include "options/env_numbers.h"

namespace vardoke::presentation {
namespace {

bool is_one_of(const std::string& key, std::initializer_list<const char*> keys) {
  for (const char* k : keys) {
    if (key == k) return true;
  }
  return false;
}

// A binding of a pad button or a key.
bool is_binding_key(const std::string& key) {
  return key.size() > 3 && (key.starts_with("pad_") || key.starts_with("key_"));
}

int running_scale(const DisplaySettings& r) { return effective_render_scale(r.enhanced, r.hd_profile, r.render_scale); }

}  // namespace

ApplyTier classify_change_tier(const std::string& key, const std::string& value, const DisplaySettings& running) {
  if (is_one_of(key, {"music_volume", "sfx_volume", "fullscreen", "aspect", "output_filter"})) return ApplyTier::Live;
  if (is_binding_key(key) || key == "pad_deadzone") return ApplyTier::Live;
  if (is_one_of(key, {"smooth_subframes", "smooth_vsync"})) return ApplyTier::Live;
  const int now = running_scale(running);
  if (key == "enhanced") {
    const bool enhanced = value == "1" || value == "true";
    // Toggling enhanced mode rebuilds only when it changes the effective scale.
    const int then = effective_render_scale(enhanced, running.hd_profile, running.render_scale);
    return then != now ? ApplyTier::Rebuild : ApplyTier::NextLaunch;
  }
  if (key == "hd_profile") {
    if (value == running.hd_profile) return ApplyTier::NextLaunch;
    const int then = effective_render_scale(running.enhanced, value, running.render_scale);
    // When both scales are 1 it waits for next launch; otherwise a scale change rebuilds, and an
    // unchanged scale takes effect live.
    if (now == 1 && then == 1) return ApplyTier::NextLaunch;
    return then != now ? ApplyTier::Rebuild : ApplyTier::Live;
  }
  if (key == "render_scale") {
    unsigned requested = 0;
    // A value that does not parse, or that equals the running scale, waits for next launch.
    if (!options::parse_uint(value, requested) || static_cast<int>(requested) == running.render_scale) {
      return ApplyTier::NextLaunch;
    }
    const int then = effective_render_scale(running.enhanced, running.hd_profile, static_cast<int>(requested));
    return then != now ? ApplyTier::Rebuild : ApplyTier::NextLaunch;
  }
  if (key == "music_device") return value == running.music_device ? ApplyTier::NextLaunch : ApplyTier::Rebuild;
  if (key == "sfx_backend") return value == running.sfx_backend ? ApplyTier::NextLaunch : ApplyTier::Rebuild;
  return ApplyTier::NextLaunch;
}

}  // namespace vardoke::presentation
