#include "presentation/front/title_screens.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "presentation/audio/sdl_audio.h"
#include "presentation/display/window.h"
#include "presentation/menu/menu_art.h"
#include "presentation/menu/menu_model.h"
#include "presentation/front/front_archives.h"
#include "presentation/front/intro.h"
#include "presentation/menu/menu_script.h"
#include "presentation/front/screen_input.h"
#include "presentation/front/title_main_menu.h"

namespace vardoke::presentation {
namespace {

void run_main_menu(TitleMenuCtx& ctx, TitlePresenter& presenter, OwnedTexture& texture, const FrontArchives& archives,
                   const std::vector<std::uint8_t>* intro_music, TitleScript& script, bool shot_mode) {
  std::optional<MenuModel> model = make_menu_model(ctx.options->device_class, ctx.pipeline->pad);
  if (!model) {
    std::fputs("title: no menu model; the game starts\n", stderr);
    return;
  }
  const MenuArt art = make_menu_art(archives.cur, archives.vga);
  if (!art.ok) {
    std::fprintf(stderr, "title: no main menu (%s); the game starts\n", art.problem.c_str());
    return;
  }
  MainMenu menu(ctx, presenter, texture, *model, art, intro_music, script, shot_mode);
  menu.poll();
}

}  // namespace

void run_title(TitleMenuCtx& ctx) {
  DisplayHandles& display = *ctx.pipeline->display;
  OwnedTexture texture = make_native_texture(display.renderer, ctx.output->scale);
  if (texture == nullptr) {
    std::fprintf(stderr, "title: texture not created: %s\n", SDL_GetError());
    return;
  }
  TitleScript script;
  const ScriptTurn turn(script, ctx.pipeline->script);
  const bool shot_mode = (ctx.switches != nullptr && ctx.switches->mainmenu_shot.has_value()) || !script.commands.empty();
  const FrontArchives* read = nullptr;
  try {
    if (ctx.front == nullptr) throw std::runtime_error("no archives given");
    read = &ctx.front->get();
  } catch (const std::exception& e) {
    // Without its archives the title has nothing to show; the game itself reports what it misses.
    std::fprintf(stderr, "title: FILESA archives not read (%s)\n", e.what());
    return;
  }
  const FrontArchives& archives = *read;
  SdlAudio* audio = *ctx.pipeline->audio;
  const std::vector<std::uint8_t>* intro_music = front_member(archives.cur, "INTRO.MDI");
  TitlePresenter presenter{&ctx, texture.get(), false};
  play_intro(presenter, archives.vga, audio, intro_music, shot_mode);
  if (!*ctx.quit && !ctx.save_loaded) run_main_menu(ctx, presenter, texture, archives, intro_music, script, shot_mode);
  audio = *ctx.pipeline->audio;  // the menu may have opened a new audio system
  if (audio != nullptr) audio->stop_music();
}

}  // namespace vardoke::presentation
