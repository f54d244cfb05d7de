// The five hooks a settings flow takes from its owner's staging bindings.
#include "presentation/input/key_bindings.h"
#include "presentation/input/pad_bindings.h"
#include "presentation/menu/live_settings.h"
#include "presentation/menu/menu.h"
#include "presentation/menu/settings_flow.h"
#include "presentation/menu/staging_bindings.h"

namespace vardoke::presentation {

SettingsFlow::Hooks staging_flow_hooks(StagingBindings& bindings, SettingsSession& changes, Menu* menu) {
  SettingsFlow::Hooks hooks;
  StagingBindings* b = &bindings;
  SettingsSession* log = &changes;
  hooks.commit = [b](const std::string& key, const std::string& value) {
    if (b->on_setting_changed != nullptr && *b->on_setting_changed) (*b->on_setting_changed)(key, value);
    if (std::vector<std::string>* live = pad_binding_slot(key)) {
      std::vector<std::string> names = parse_pad_binding_list(value);
      if (!names.empty()) *live = std::move(names);
    }
    (void)apply_key_binding(key, value);  // only the seven keyboard rows take it
    (void)apply_pad_deadzone(key, value);
  };
  hooks.classify = [b, log](const std::string& key, const std::string& value) {
    if (key == "enhanced" || key == "hd_profile" || key == "render_scale") {
      // Changes applied together move the scale together: a render scale that alone keeps the
      // effective scale still needs the rebuild an upscaler change staged with it brings.
      DisplaySettings combined = b->running;
      // Keys that are no display setting leave the record as it is.
      for (const StagedChange& change : log->changes) (void)combined.set(change.key, change.to);
      (void)combined.set(key, value);
      const DisplaySettings& r = b->running;
      if (effective_render_scale(combined.enhanced, combined.hd_profile, combined.render_scale) !=
          effective_render_scale(r.enhanced, r.hd_profile, r.render_scale)) {
        return ApplyTier::Rebuild;
      }
    }
    return classify_change_tier(key, value, b->running);
  };
  hooks.revert = [b](const StagedChange& change) {
    b->staged[change.key] = change.from;
    if (apply_live_setting(change.key, change.from, b->audio, b->window, b->mix_enhanced)) return;
    if (change.key == "hd_profile" && b->live_hd_profile != nullptr) *b->live_hd_profile = change.from;
    if (change.key == "aspect" && b->on_aspect) b->on_aspect(change.from);
  };
  hooks.on_cancel = [menu] {
    if (menu != nullptr) menu->open("options");
  };
  hooks.label = [b](const std::string& key) { return b->get(key); };
  return hooks;
}

}  // namespace vardoke::presentation
