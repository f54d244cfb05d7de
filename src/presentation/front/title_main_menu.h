#pragma once
// The main menu over the title picture: start a game (at the level chosen on its row), continue from
// the quick save, the option screens with their staged settings and "Apply changes?", the about
// screen, and quit. Applied settings that need it rebuild the session's window in place; the menu's
// texture and overlay are made again at the scale in force. One frame per tick (`core::kTickMs`); a menu script drives
// it one command a frame and VARDOKE_MAINMENU_SHOT photographs its first frame and quits.
#include <cstdint>
#include <string>
#include <vector>

#include "presentation/display/hd_overlay.h"
#include "presentation/menu/confirm_dialog.h"
#include "presentation/menu/level_display.h"
#include "presentation/menu/menu.h"
#include "presentation/menu/menu_art.h"
#include "presentation/menu/menu_model.h"
#include "presentation/menu/settings_flow.h"
#include "presentation/menu/settings_rebuild.h"
#include "presentation/menu/settings_session.h"
#include "presentation/menu/staging_bindings.h"
#include "presentation/render/hd_text.h"
#include "presentation/front/intro.h"
#include "presentation/menu/menu_script.h"
#include "presentation/front/screen_input.h"

namespace vardoke::presentation {

// The title menu's settings flow hooks: the staging's, the rebuild's (from what runs) and the title's
// notes.
SettingsFlow::Hooks title_flow_hooks(StagingBindings& bindings, SettingsSession& session, Menu& menu,
                                     PendingRebuild& pending);
// One key of the title menu, to its dialog, its flow or the menu; leaving the top screen opens `home`
// again. True when the key went to the dialog.
bool route_title_key(std::int32_t keycode, ConfirmDialog& dialog, SettingsFlow& flow, Menu& menu, const std::string& home);
// The end of a title frame's keys: leaving an option screen with staged changes asks to apply, and
// changes still staged when the title is left are dropped.
void end_title_keys(Menu& menu, const ConfirmDialog& dialog, SettingsFlow& flow, const SettingsSession& session,
                    bool leaving);

class MainMenu {
 public:
  // Everything is borrowed; `texture` is the presenter's, which the menu may make again.
  MainMenu(TitleMenuCtx& ctx, TitlePresenter& presenter, OwnedTexture& texture, MenuModel& model, const MenuArt& art,
           const std::vector<std::uint8_t>* intro_music, TitleScript& script, bool shot_mode);
  MainMenu(const MainMenu&) = delete;
  MainMenu& operator=(const MainMenu&) = delete;
  ~MainMenu();

  // Runs the menu until a game starts, the player quits or the window closes.
  void poll();
  // One frame into the back buffer, not presented.
  void render();
  MenuActions actions();

 private:
  void drain_events();
  // Runs an apply's rebuild; false when the program must end.
  [[nodiscard]] bool rebuild_if_requested();
  void release_textures();
  // The menu's texture and font at the scale in force; false when the texture cannot be made.
  [[nodiscard]] bool remake_textures();
  void load_font();

  TitleMenuCtx& ctx_;
  TitlePresenter& presenter_;
  OwnedTexture& texture_;
  MenuModel& model_;
  const MenuArt& art_;
  const std::vector<std::uint8_t>* intro_music_;
  TitleScript& script_;
  bool shot_mode_;
  SettingsSession session_;
  ConfirmDialog dialog_;
  StagingBindings bindings_;
  bool start_requested_ = false;
  bool quit_requested_ = false;
  Menu menu_;
  PendingRebuild pending_;
  SettingsFlow flow_;
  LevelDisplay display_;  // no surface: the menu's texture and overlay are made again instead
  HdText hd_text_;
  HdOverlay overlay_;
};

}  // namespace vardoke::presentation
