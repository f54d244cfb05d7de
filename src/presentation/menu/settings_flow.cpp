/*
 * Drives the apply dialog of the option screens. Each frame, on_screen watches the top screen and
 * opens the dialog when the player steps out of the reachable option screens with changes staged;
 * the note comes from the tiers of those changes. The key method routes the dialog's keys, and its
 * confirm either runs apply_changes, which commits, classifies and hands each change to the owner,
 * or discard, which reverts them. The session's change list is the shared state: both paths clear
 * it, and last_rebuilds_ keeps the Rebuild-tier changes of the last apply for persist_previous.
 */
#include "presentation/menu/settings_flow.h"

#include <utility>

#include "presentation/menu/display_changes.h"

namespace vardoke::presentation {

SettingsFlow::SettingsFlow(const MenuModel& model, SettingsSession& changes, ConfirmDialog& dialog, Hooks&& hooks)
    : model_(&model),
      change_log_(&changes),
      dialog_(&dialog),
      hooks_(std::move(hooks)),
      options_screens_(reachable_screens(model, "options")) {}

void SettingsFlow::on_screen(const std::string& screen) {
  // Nothing is updated while the dialog is open, was_in_options_ included, so the next exit is
  // judged against the screen seen before the dialog opened.
  if (dialog_->open) return;
  const bool in = options_screens_.contains(screen);
  // Fires only on the frame that leaves the option screens: the previous frame was inside and this
  // one is not, for example an options screen followed by "" when the menu closes.
  if (was_in_options_ && !in && !change_log_->changes.empty()) {
    bool any_rebuild = false;
    bool any_next_launch = false;
    if (hooks_.classify) {
      for (const StagedChange& change : change_log_->changes) {
        const ApplyTier tier = hooks_.classify(change.key, change.to);
        any_rebuild |= tier == ApplyTier::Rebuild;
        any_next_launch |= tier == ApplyTier::NextLaunch;
      }
    }
    const std::string note = hooks_.note ? hooks_.note(any_rebuild, any_next_launch) : std::string();
    dialog_->open_changes("Apply changes?", build_display_changes(*change_log_, *model_, hooks_.label), note);
  }
  was_in_options_ = in;
}

int SettingsFlow::key(int code) {
  if (!dialog_->open) return kNoDialog;
  // Both directions just flip the selection, since the dialog has two buttons.
  if (code == 1 || code == 2) {
    dialog_->left_selected = !dialog_->left_selected;
    return kConsumed;
  }
  // In a yes/no question the right-hand button means yes.
  if (dialog_->question) {
    if (code == 3) {
      const bool yes = !dialog_->left_selected;
      // The callback is taken out and the dialog closed before it runs, so a callback that opens
      // the dialog again is neither closed behind it nor run twice.
      std::function<void()> on_yes = std::exchange(dialog_->on_yes, nullptr);
      dialog_->open = false;
      if (yes && on_yes) on_yes();
      return kQuestionClosed;
    }
    if (code == 4) {
      dialog_->close();
      return kQuestionClosed;
    }
    return kConsumed;
  }
  if (code == 3) {
    // In the changes dialog the left-hand button is Apply.
    const bool apply = dialog_->left_selected;
    dialog_->close();
    if (!apply) {
      discard();
      return kDiscarded;
    }
    apply_changes();
    return kApplied;
  }
  if (code == 4) {
    dialog_->close();
    if (hooks_.on_cancel) hooks_.on_cancel();
    return kBackToOptions;
  }
  return kConsumed;
}

void SettingsFlow::apply_changes() {
  if (hooks_.before_apply) hooks_.before_apply();
  bool any_rebuild = false;
  last_rebuilds_.clear();
  // The hooks may stage again (a rebuild's sync); work on the list as it was applied.
  const std::vector<StagedChange> applied = change_log_->changes;
  for (const StagedChange& change : applied) {
    if (hooks_.commit) hooks_.commit(change.key, change.to);
    // Each change is classified after its commit; without a classify hook it counts as NextLaunch.
    const ApplyTier tier = hooks_.classify ? hooks_.classify(change.key, change.to) : ApplyTier::NextLaunch;
    if (tier == ApplyTier::Rebuild) {
      any_rebuild = true;
      last_rebuilds_.push_back(change);
    }
    if (hooks_.apply) hooks_.apply(change, tier);
  }
  // The clear also drops anything the hooks staged during the loop.
  change_log_->clear();
  if (hooks_.after_apply) hooks_.after_apply(any_rebuild);
}

void SettingsFlow::discard() {
  const std::vector<StagedChange> reverted = change_log_->changes;
  if (hooks_.revert) {
    for (const StagedChange& change : reverted) hooks_.revert(change);
  }
  change_log_->clear();
  dialog_->close();
}

void SettingsFlow::persist_previous() {
  if (hooks_.commit) {
    // Each change's from value, the value before its first staging, goes back through commit.
    for (const StagedChange& change : last_rebuilds_) hooks_.commit(change.key, change.from);
  }
  last_rebuilds_.clear();
}

}  // namespace vardoke::presentation
