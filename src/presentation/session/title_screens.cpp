/*
 * Runs the title's intro. It makes a native texture, loads the menu script, opens the front
 * archives from the game folder and plays the intro from them, then stops the music. A texture
 * that cannot be made or archives that cannot be read end the title early: a line goes to stderr
 * and nothing is shown.
 */
#include "presentation/session/title_screens.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "presentation/audio/sdl_audio.h"
#include "presentation/display/window.h"
#include "presentation/menu/menu_model.h"
#include "presentation/session/front_archives.h"
#include "presentation/session/intro.h"
#include "presentation/session/menu_script.h"
#include "presentation/session/screen_input.h"

namespace vardoke::presentation {

void run_title(TitleMenuCtx& ctx) {
  DisplayHandles& display = *ctx.pipeline->display;
  OwnedTexture texture = make_native_texture(display.renderer, ctx.output->scale);
  if (texture == nullptr) {
    std::fprintf(stderr, "title: texture not created: %s\n", SDL_GetError());
    return;
  }
  TitleScript script;
  load_menu_script(script);
  // Shots are taken when VARDOKE_MAINMENU_SHOT is set to anything, or when the script holds at
  // least one command.
  const bool shot_mode = std::getenv("VARDOKE_MAINMENU_SHOT") != nullptr || !script.commands.empty();
  FrontArchives archives;
  try {
    archives = open_front_archives(ctx.source_options->game_dir);
  } catch (const std::exception& e) {
    // Without its archives the title has nothing to show; the game itself reports what it misses.
    std::fprintf(stderr, "title: FILESA archives not read (%s)\n", e.what());
    return;
  }
  SdlAudio* audio = *ctx.pipeline->audio;
  const std::vector<std::uint8_t>* intro_music = front_member(archives.cur, "INTRO.MDI");
  TitlePresenter presenter{&ctx, texture.get(), false};
  play_intro(presenter, archives.vga, audio, intro_music, shot_mode);
  // The intro's music is stopped before the title hands over; without an audio system there is
  // nothing to stop.
  if (audio != nullptr) audio->stop_music();
}

}  // namespace vardoke::presentation
