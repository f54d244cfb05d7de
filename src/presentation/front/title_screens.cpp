#include "presentation/front/title_screens.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "core/shown_name.h"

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

// Says in one line why the title shows no main menu. The game then starts, unless the menu's picture
// was asked for: a run that exists to take it would otherwise go on into a level no one plays, so it
// ends, with the failure's exit code.
void say_no_main_menu(TitleMenuCtx& ctx, const std::string& why) {
  const bool shot = ctx.switches != nullptr && ctx.switches->mainmenu_shot.has_value();
  if (!shot) {
    std::fprintf(stderr, "title: %s; no main menu, the game starts\n", why.c_str());
    return;
  }
  std::fprintf(stderr, "title: %s; no main menu to save in %s (VARDOKE_MAINMENU_SHOT), the run ends\n", why.c_str(),
               core::shown_text(*ctx.switches->mainmenu_shot).c_str());
  *ctx.quit = true;
  ctx.failed = true;
}

// "FILE: MEMBER: reason", as the lines about the levels' members name them: the archive the member
// was read from, or the game folder when it is in neither archive.
std::string art_problem(const MenuArt& art, const FrontArchives& archives) {
  std::filesystem::path file = archives.folder;
  if (art.problem_archive == "FILESA.VGA") file = archives.vga_file;
  if (art.problem_archive == "FILESA.CUR") file = archives.cur_file;
  return file.string() + ": " + core::shown_name(art.problem_member) + ": " + art.problem;
}

void run_main_menu(TitleMenuCtx& ctx, TitlePresenter& presenter, OwnedTexture& texture, const FrontArchives& archives,
                   const std::vector<std::uint8_t>* intro_music, TitleScript& script, bool shot_mode) {
  std::optional<MenuModel> model = make_menu_model(ctx.options->device_class, ctx.pipeline->pad);
  if (!model) {
    say_no_main_menu(ctx, "no menu model");
    return;
  }
  const MenuArt art = make_menu_art(archives.cur, archives.vga);
  if (!art.ok) {
    say_no_main_menu(ctx, art_problem(art, archives));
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
    say_no_main_menu(ctx, std::string("texture not created: ") + SDL_GetError());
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
    say_no_main_menu(ctx, std::string("FILESA archives not read (") + e.what() + ")");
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
