/*
 * Runs the title's main menu. The constructor wires staging bindings, a settings flow and a
 * `LevelDisplay` around one `Menu`. `poll` loops once a tick through the script step,
 * `drain_events`, `end_title_keys`, `render` and the present. Keys reach the dialog, the flow or
 * the menu through `route_title_key`, and any rebuild that an applied setting requests runs right
 * after that key. Starting or quitting sets a request flag, which `poll` turns into a return.
 */
#include "presentation/front/title_main_menu.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "core/pump_chores.h"
#include "core/number_text.h"
#include "core/tick_ms.h"
#include "enhance/hd_profiles.h"
#include "presentation/audio/level_music.h"
#include "presentation/display/display_switches.h"
#include "presentation/display/exe_dir.h"
#include "presentation/display/image_files.h"
#include "presentation/display/present.h"
#include "presentation/display/quit_latch.h"
#include "presentation/display/window.h"
#include "presentation/level/save_state.h"
#include "presentation/menu/about_screen.h"
#include "presentation/menu/apply_notes.h"
#include "presentation/menu/menu_keys.h"
#include "presentation/menu/menu_view.h"
#include "presentation/menu/quick_save_continue.h"
#include "presentation/menu/title_menu_frame.h"
#include "presentation/render/render_switches.h"

namespace vardoke::presentation {
namespace {

std::string sdl_version_line() {
  SDL_version v;
  SDL_GetVersion(&v);
  return "SDL " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

}  // namespace

SettingsFlow::Hooks title_flow_hooks(StagingBindings& bindings, SettingsSession& session, Menu& menu,
                                     PendingRebuild& pending) {
  // The title's hooks build on the staging hooks, and the note is set last, so it is the title's
  // whatever the earlier hooks set.
  SettingsFlow::Hooks hooks = staging_flow_hooks(bindings, session, &menu);
  add_rebuild_hooks(hooks, bindings, pending);
  hooks.note = title_apply_note;
  return hooks;
}

bool route_title_key(std::int32_t keycode, ConfirmDialog& dialog, SettingsFlow& flow, Menu& menu, const std::string& home) {
  return route_menu_key(keycode, &dialog.open, flow, menu, [&menu, home] { menu.open(home); });
}

void end_title_keys(Menu& menu, const ConfirmDialog& dialog, SettingsFlow& flow, const SettingsSession& session,
                    bool leaving) {
  if (menu.is_open() && !dialog.open) flow.on_screen(menu.current_screen());
  if (leaving && !session.changes.empty()) flow.discard();
}

// `menu_` and `flow_` take references to `bindings_`, `session_`, `dialog_` and `pending_`, which
// are declared before them and so are built first. Reordering the members would hand them unbuilt
// objects.
MainMenu::MainMenu(TitleMenuCtx& ctx, TitlePresenter& presenter, OwnedTexture& texture, MenuModel& model,
                   const MenuArt& art, const std::vector<std::uint8_t>* intro_music, TitleScript& script, bool shot_mode)
    : ctx_(ctx),
      presenter_(presenter),
      texture_(texture),
      model_(model),
      art_(art),
      intro_music_(intro_music),
      script_(script),
      shot_mode_(shot_mode),
      menu_(model, bindings_, actions()),
      flow_(model, session_, dialog_, title_flow_hooks(bindings_, session_, menu_, pending_)),
      display_(*ctx.pipeline, *ctx.options, false) {
  GameOptions& options = *ctx_.options;
  display_.bindings = &bindings_;
  display_.flow = &flow_;
  // The display has no surface of its own, so it is given this hook to drop the menu's texture and
  // overlay. The rebuild's callback then makes them again.
  display_.release_drawing = [this] { release_textures(); };
  const DisplayHandles& display = *ctx_.pipeline->display;
  bindings_.probes = ctx_.pipeline->device_probes;
  bindings_.load(ctx_.pipeline->audio_system(), display.window, &session_, options);
  bindings_.live_hd_profile = &options.hd_profile;
  // The frame sets the logical size for the aspect every time it is drawn.
  bindings_.on_aspect = [&options](const std::string& aspect) { options.aspect = aspect; };
  // The start row shows level 1; it is the menu's own choice, never an option to apply.
  bindings_.staged["menu.start_level"] = "1";
  fill_about_readouts(model_, about_lines(make_build_info(sdl_version_line())));
  menu_.open("main");
  load_font();
}

MainMenu::~MainMenu() {
  // An empty change list returns at once; otherwise the discard runs however the title ends, a
  // close or a failed rebuild included.
  if (session_.changes.empty()) return;
  // Staged settings are not kept when the title is left.
  flow_.discard();
}

MenuActions MainMenu::actions() {
  return {
      {"start_game",
       [this] {
         const std::string level = bindings_.get("menu.start_level");
         // "1" keeps the level the session chose, which the command line may have set.
         if (!level.empty() && level != "1") {
           // A row value that does not parse leaves the level unchanged. For example, "3" sets
           // `display_level` to 3, while "1" keeps the session's level.
           if (const auto n = core::parse_int32(level)) *ctx_.display_level = *n;
         }
         start_requested_ = true;
       }},
      {"continue",
       [this] {
         std::optional<SaveState> save = continue_from_quick_save(ctx_.source_options->save_path, menu_);
         if (!save) return;
         *ctx_.display_level = save_display_level(*save);
         *ctx_.loaded_save = std::move(save);
         start_requested_ = true;
       }},
      {"quit_desktop", [this] { dialog_.ask("Exit game?", [this] { quit_requested_ = true; }); }},
  };
}

void MainMenu::load_font() {
  if (!ctx_.output->on) return;
  const std::string override_font = ctx_.pipeline->switches != nullptr ? ctx_.pipeline->switches->font : std::string();
  if (!load_hd_font(hd_text_, exe_dir(), ctx_.output->scale, ctx_.options->hd_font_file, override_font)) {
    std::fputs("title: no HD font; the menu's texts are the sprite font's\n", stderr);
  }
}

void MainMenu::release_textures() {
  // The presenter's raw pointer is cleared along with the texture, so the intro never draws to a
  // destroyed texture.
  texture_.reset();
  presenter_.texture = nullptr;
  if (overlay_.texture != nullptr) SDL_DestroyTexture(overlay_.texture);
  overlay_.texture = nullptr;
}

bool MainMenu::remake_textures() {
  texture_ = make_native_texture(ctx_.pipeline->display->renderer, ctx_.output->scale);
  if (texture_ == nullptr) {
    std::fprintf(stderr, "settings: title texture recreate failed: %s\n", SDL_GetError());
    return false;
  }
  presenter_.texture = texture_.get();
  load_font();
  return true;
}

bool MainMenu::rebuild_if_requested() {
  // The request is cleared before the rebuild, so one apply runs one rebuild.
  if (!pending_.requested) return true;
  pending_.requested = false;
  // A result of 0 means the rebuild failed and 2 means a new audio system; any other value goes on
  // with the same audio.
  const int rebuilt = display_.rebuild(pending_.display, pending_.aspect, [this](bool) { return remake_textures(); });
  if (rebuilt == 0) return false;
  // The audio system is a new one: the title song goes on there.
  if (rebuilt == 2) play_music(ctx_.pipeline->audio_system(), intro_music_, "INTRO.MDI");
  return true;
}

void MainMenu::drain_events() {
  SDL_Window* window = ctx_.pipeline->display->window;
  // A close drained by an earlier screen still leaves the title.
  if (quit_latched()) quit_requested_ = true;
  core::run_pump_chores();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) {
      quit_requested_ = true;
      continue;
    }
    if (event.type != SDL_KEYDOWN || toggle_fullscreen_key(window, event)) continue;
    const bool to_dialog = route_title_key(event.key.keysym.sym, dialog_, flow_, menu_, "main");
    // This is checked after each key, so a requested rebuild runs before the next key is routed. A
    // failed rebuild ends the program through the session's quit flag.
    if (!rebuild_if_requested()) {
      *ctx_.quit = true;
      return;
    }
    // When the dialog's answer starts a game or quits, for example confirming "Exit game?", the
    // rest of the queue is left unread.
    if (to_dialog && (start_requested_ || quit_requested_)) return;
  }
}

void MainMenu::render() {
  const DisplayHandles& display = *ctx_.pipeline->display;
  const GameOptions& options = *ctx_.options;
  MenuView view(menu_, dialog_, art_.font, false, art_.cursor(), &art_.sprite_palette);
  // A shot frame uses time 0, so whatever moves with the clock looks the same on every run.
  view.seconds = shot_mode_ ? 0.0F : static_cast<float>(SDL_GetTicks()) / 1000.0F;
  TitleMenuOutput out;
  out.renderer = display.renderer;
  out.texture = texture_.get();
  out.scale = ctx_.output->scale;
  out.hd_profile = options.hd_profile.empty() ? "native" : options.hd_profile;
  out.aspect = options.aspect.empty() ? "keep" : options.aspect;
  out.forced_margin = render_switches.ws_force_margin_set ? render_switches.ws_force_margin.c_str() : nullptr;
  out.hd = ctx_.output->on;
  out.hd_text = &hd_text_;
  out.overlay = &overlay_;
  if (!draw_title_menu_frame(out, art_.background, view)) std::fputs("title: the menu frame was not drawn\n", stderr);
}

void MainMenu::poll() {
  const bool shot_set = ctx_.switches != nullptr && ctx_.switches->mainmenu_shot.has_value();
  const std::string menu_shot = shot_set ? *ctx_.switches->mainmenu_shot : "";
  std::string shot_path;
  ctx_.waited_for_player = true;
  while (!*ctx_.quit) {
    // The script runs one command a frame, before the keys; it may ask to quit or name a picture
    // to save.
    if (!script_.commands.empty()) script_.step(quit_requested_, shot_path);
    drain_events();
    if (*ctx_.quit) return;
    end_title_keys(menu_, dialog_, flow_, session_, start_requested_ || quit_requested_);
    render();
    SDL_Renderer* renderer = ctx_.pipeline->display->renderer;
    // The picture is read back before the present, and the path is cleared so each scripted shot
    // is taken once.
    if (!shot_path.empty()) {
      if (!save_renderer_image(renderer, shot_path)) std::fprintf(stderr, "title: cannot write %s\n", shot_path.c_str());
      shot_path.clear();
    } else if (shot_set && script_.next >= script_.commands.size()) {
      if (!save_renderer_image(renderer, menu_shot)) {
        std::fprintf(stderr, "title: cannot write %s\n", menu_shot.c_str());
        ctx_.failed = true;
      }
      quit_requested_ = true;
    }
    present_renderer(renderer);
    if (!ctx_.options->unthrottled) SDL_Delay(core::kTickMs);
    // A start wins the return, but a quit asked for in the same frame still sets the session's
    // quit flag.
    if (start_requested_) {
      if (quit_requested_) *ctx_.quit = true;
      return;
    }
    if (quit_requested_) {
      *ctx_.quit = true;
      return;
    }
  }
}

}  // namespace vardoke::presentation
