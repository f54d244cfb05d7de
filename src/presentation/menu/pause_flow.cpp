/*
 * Builds the pause menu's settings flow and routes a paused level's keys. make_pause_flow stacks
 * the staging hooks, the optional rebuild hooks and a last apply step that keeps two options in
 * step. The owner drives PauseRouting: keydown for each key, begin_frame at the top of a frame and
 * after_events after polling.
 */
#include "presentation/menu/pause_flow.h"

#include <utility>

#include "presentation/menu/apply_notes.h"
#include "presentation/menu/menu_keys.h"
#include "presentation/menu/pause_bindings.h"

namespace vardoke::presentation {

SettingsFlow make_pause_flow(MenuModel& model, SettingsSession& staging, ConfirmDialog& dialog, PauseFlowDeps* d) {
  SettingsFlow::Hooks hooks = staging_flow_hooks(*d->bindings, staging, d->menu);
  // A pause with no display of its own to rebuild (a runner's tests) gathers nothing.
  if (d->rebuild != nullptr) add_rebuild_hooks(hooks, *d->bindings, *d->rebuild, d->options);
  // The earlier apply runs first. d is captured as a pointer, so the deps must outlive the flow.
  hooks.apply = [d, gather = std::move(hooks.apply)](const StagedChange& change, ApplyTier tier) {
    if (gather) gather(change, tier);
    if (tier == ApplyTier::Rebuild && change.key == "enhanced" && d->rebuild != nullptr) {
      // Smooth motion belongs to the enhanced picture: it goes on and off with it.
      d->options->smooth_motion = smooth_motion_for(d->rebuild->display.enhanced, d->options->transitions);
    } else if (tier == ApplyTier::Live && change.key == "hd_profile") {
      if (d->bindings->live_hd_profile != nullptr) *d->bindings->live_hd_profile = change.to;
    }
  };
  hooks.note = pause_apply_note;
  return SettingsFlow(model, staging, dialog, std::move(hooks));
}

void PauseRouting::keydown(std::int32_t keycode) {
  bool* flag = paused;
  // Closing from the menu clears the owner's paused flag through the copied pointer.
  route_menu_key(keycode, &confirm->open, *flow, *menu, [flag] { *flag = false; });
}

bool PauseRouting::open_screen(const char* screen) {
  menu->open(screen);
  *paused = !menu->stack().empty();
  return *paused;
}

void PauseRouting::begin_frame() {
  // The check compares against the previous frame's flag, so it fires only on the frame a pause
  // ends in.
  if (was_paused && !*paused && !staging->changes.empty()) flow->discard();
  was_paused = *paused;
}

void PauseRouting::after_events() {
  if (*paused && menu->is_open() && !confirm->open) flow->on_screen(menu->current_screen());
}

}  // namespace vardoke::presentation
