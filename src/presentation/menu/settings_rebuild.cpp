#include "presentation/menu/settings_rebuild.h"

#include "presentation/display/window.h"
#include "presentation/menu/staging_bindings.h"

namespace vardoke::presentation {

void add_rebuild_hooks(SettingsFlow::Hooks& hooks, StagingBindings& bindings, PendingRebuild& pending) {
  StagingBindings* b = &bindings;
  PendingRebuild* p = &pending;
  hooks.before_apply = [b, p] {
    p->requested = false;
    p->display = b->running;
    p->aspect.reset();
  };
  hooks.apply = [p](const StagedChange& change, ApplyTier tier) {
    if (tier == ApplyTier::Rebuild) (void)p->display.set(change.key, change.to);  // every rebuild key is the record's
  };
  hooks.after_apply = [b, p](bool any_rebuild) {
    const std::string aspect = b->staged_or("aspect", b->running_aspect);
    if (aspect != b->running_aspect) p->aspect = aspect;
    p->requested = any_rebuild;
  };
}

bool run_pending_rebuild(PendingRebuild& pending, const Pipeline& pipeline, StagingBindings& bindings,
                         SettingsFlow& flow) {
  if (!pending.requested) return true;
  pending.requested = false;
  if (!pipeline.apply_settings || !pipeline.apply_settings(pending.display, pending.aspect)) {
    flow.persist_previous();
    return false;
  }
  if (pending.aspect) bindings.running_aspect = *pending.aspect;
  SDL_Window* window = pipeline.display != nullptr ? pipeline.display->window : nullptr;
  bindings.sync_running(pipeline.audio_system(), window, pending.display);
  return true;
}

}  // namespace vardoke::presentation
