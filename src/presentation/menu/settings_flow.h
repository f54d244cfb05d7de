#pragma once
// When staging ends: leaving the option screens with changes staged opens "Apply changes?"; Apply
// commits each change and hands it to the owner with its tier, Discard reverts them, Back returns to
// the options. The flow knows its owner only through the hooks. Main thread only.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "presentation/menu/apply_tier.h"
#include "presentation/menu/confirm_dialog.h"
#include "presentation/menu/menu_model.h"
#include "presentation/menu/settings_session.h"

namespace vardoke::presentation {

class Menu;
class StagingBindings;

class SettingsFlow {
 public:
  // Each may be empty; an empty hook is skipped (no classify counts every change as NextLaunch).
  struct Hooks {
    std::function<void(const std::string& key, const std::string& value)> commit;
    std::function<ApplyTier(const std::string& key, const std::string& value)> classify;
    std::function<void()> before_apply;
    std::function<void(const StagedChange&, ApplyTier)> apply;
    std::function<void(bool any_rebuild)> after_apply;
    std::function<void(const StagedChange&)> revert;
    std::function<void()> on_cancel;
    std::function<std::string(bool any_rebuild, bool any_next_launch)> note;
    std::function<std::string(const std::string& key)> label;
  };

  // What `key` answers.
  enum Result : int {
    kNoDialog = 0,
    kConsumed = 1,
    kApplied = 2,
    kDiscarded = 3,
    kBackToOptions = 4,
    kQuestionClosed = 5,
  };

  // The model, the changes and the dialog outlive the flow.
  SettingsFlow(const MenuModel& model, SettingsSession& changes, ConfirmDialog& dialog, Hooks&& hooks);

  // Called every frame the owner's menu is open with its top screen ("" when closed).
  void on_screen(const std::string& screen);
  // A routed menu key while the dialog is open: 1 left or up, 2 right or down, 3 confirm, 4 back.
  int key(int code);
  // Reverts every staged change and closes the dialog.
  void discard();

  // The Rebuild-tier changes of the last apply. When the owner's rebuild fails it writes their
  // previous values back, so the settings file never keeps settings whose rebuild ended the run.
  void persist_previous();

  const std::set<std::string>& options_screens() const { return options_screens_; }
  const std::vector<StagedChange>& last_rebuilds() const { return last_rebuilds_; }

 private:
  const MenuModel* model_;
  SettingsSession* change_log_;
  ConfirmDialog* dialog_;
  Hooks hooks_;
  std::set<std::string> options_screens_;
  bool was_in_options_ = false;
  std::vector<StagedChange> last_rebuilds_;

  void apply_changes();
};

// Commit, classify, revert, on_cancel and label from the owner's staging bindings; `menu` is the
// owner's menu and outlives the hooks.
SettingsFlow::Hooks staging_flow_hooks(StagingBindings& bindings, SettingsSession& changes, Menu* menu);

}  // namespace vardoke::presentation
