/*
 * Fills the three apply hooks that gather the Rebuild-tier changes into a PendingRebuild.
 * before_apply resets it to what runs, apply writes each Rebuild change into its display record,
 * and after_apply sets a staged aspect that differs from the running one along with the request
 * flag.
 */
#include "presentation/menu/settings_rebuild.h"

#include "presentation/menu/staging_bindings.h"

namespace vardoke::presentation {

void add_rebuild_hooks(SettingsFlow::Hooks& hooks, StagingBindings& bindings, PendingRebuild& pending,
                       const GameOptions* options) {
  StagingBindings* b = &bindings;
  PendingRebuild* p = &pending;
  hooks.before_apply = [b, p, options] {
    p->requested = false;
    p->display = options != nullptr ? display_settings_of(*options) : b->running;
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

}  // namespace vardoke::presentation
