#pragma once
// The owner's half of an apply: the Rebuild-tier changes gathered into the display settings the
// session rebuilds from, and one rebuild through the session's pipeline after the last change. The
// title menu and the pauses share it.
#include <optional>
#include <string>

#include "presentation/menu/display_settings.h"
#include "presentation/menu/settings_flow.h"
#include "presentation/play/pipeline.h"

namespace vardoke::presentation {

class StagingBindings;

struct PendingRebuild {
  bool requested = false;
  DisplaySettings display;
  std::optional<std::string> aspect;  // the staged aspect when it differs from what runs
};

// Sets the flow's before_apply, apply and after_apply: before, the pending settings start from what
// runs; each Rebuild-tier change goes into them; after, a rebuild is requested when one was needed.
void add_rebuild_hooks(SettingsFlow::Hooks& hooks, StagingBindings& bindings, PendingRebuild& pending);

// Runs a requested rebuild through the pipeline. On success the bindings learn the new handles and
// what now runs; on failure the flow writes the previous values of its rebuild changes back. False
// only when a rebuild ran and failed.
[[nodiscard]] bool run_pending_rebuild(PendingRebuild& pending, const Pipeline& pipeline, StagingBindings& bindings,
                                       SettingsFlow& flow);

}  // namespace vardoke::presentation
