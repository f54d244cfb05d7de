#pragma once
// The owner's half of an apply: the Rebuild-tier changes gathered into the display settings the
// session rebuilds from. The title menu, the level pause and the arena pause gather them alike and
// hand them to `LevelDisplay::rebuild` (level_display.h).
#include <optional>
#include <string>

#include "presentation/menu/display_settings.h"
#include "presentation/menu/settings_flow.h"
#include "presentation/play/game_options.h"

namespace vardoke::presentation {

class StagingBindings;

// A rebuild an apply asked for; the owner runs it when it next can and clears `requested`.
struct PendingRebuild {
  bool requested = false;
  DisplaySettings display;
  std::optional<std::string> aspect;  // the staged aspect when it differs from what runs
};

// Sets the flow's before_apply, apply and after_apply: before, the pending settings start from what
// runs (the bindings' record, or `options` when given: the pauses, where a live profile change
// reaches the options alone); each Rebuild-tier change goes into them; after, a rebuild is requested
// exactly when one was needed.
void add_rebuild_hooks(SettingsFlow::Hooks& hooks, StagingBindings& bindings, PendingRebuild& pending,
                       const GameOptions* options = nullptr);

}  // namespace vardoke::presentation
