/*
 * Shows the lost-game picture. `play_game_over` decodes THEEND.PC1 from the session's front pair,
 * converts it to RGBA in a native-size texture and starts MORT.MDI. It then either photographs one
 * frame for the game-over shot, or redraws the picture once a tick until the frames run out or
 * input arrives. Every return before the loop stops the music first.
 */
#include "presentation/front/game_over_screen.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "core/tick_ms.h"
#include "formats/palette_rgba.h"
#include "formats/pc1.h"
#include "presentation/audio/level_music.h"
#include "presentation/audio/sdl_audio.h"
#include "presentation/display/image_files.h"
#include "presentation/display/present.h"
#include "presentation/display/quit_latch.h"
#include "presentation/front/front_archives.h"
#include "presentation/front/screen_input.h"

namespace vardoke::presentation {
namespace {

// A count of presented frames, not of milliseconds: an unthrottled run shows all 144 frames with
// no delay between them.
constexpr int kGameOverFrames = 144;

void stop_music(SdlAudio* audio) {
  if (audio != nullptr) audio->stop_music();
}

}  // namespace

void play_game_over(FrontArchiveSource& front, const FrontSwitches& switches, SdlAudio* audio, DisplayHandles& display, int scale,
                    const std::string& hd_profile, bool unthrottled) {
  // `archives` points at this empty pair until `front.get()` succeeds, so it is never null.
  const FrontArchives none;
  const FrontArchives* archives = &none;
  formats::Pc1Image picture;
  try {
    archives = &front.get();
    if (!archives->vga.contains("THEEND.PC1")) {
      std::fprintf(stderr, "game-over: THEEND.PC1 not in FILESA.VGA\n");
      stop_music(audio);
      return;
    }
    picture = formats::parse_pc1(archives->vga.find("THEEND.PC1").data);
  } catch (const std::exception& e) {
    // A damaged archive or picture costs the player this screen, not the rest of the session.
    std::fprintf(stderr, "game-over: picture not read (%s)\n", e.what());
    stop_music(audio);
    return;
  }
  // A picture of any other width is not drawn; the screen ends with the music stopped.
  if (picture.width != kNativeWidth) {
    std::fprintf(stderr, "game-over: THEEND.PC1 unexpected width\n");
    stop_music(audio);
    return;
  }
  OwnedTexture texture = make_native_texture(display.renderer, scale);
  if (texture == nullptr) {
    stop_music(audio);
    return;
  }
  play_music(audio, front_member(archives->cur, "MORT.MDI"), "MORT.MDI");
  FrameBuffer frame;
  formats::indexed_to_rgba(picture.pixels, picture.palette, frame.rgba);
  // A failed upload is only reported; the screen still runs its frames and music.
  if (!upload_frame_texture(texture.get(), frame, scale, hd_profile)) {
    std::fprintf(stderr, "game-over: picture upload failed\n");
  }
  if (switches.gameover_shot) {
    const char* shot = switches.gameover_shot->c_str();
    render_screen_texture(display.renderer, texture.get(), nullptr);
    // Read back before the present: some renderers leave the back buffer undefined after a swap.
    if (!save_renderer_image(display.renderer, shot)) std::fprintf(stderr, "game-over: screenshot %s not written\n", shot);
    present_renderer(display.renderer);
    stop_music(audio);
    return;
  }
  for (int i = 0; i < kGameOverFrames; ++i) {
    // Finished and Closed both only end the loop; nothing here records which of them it was.
    if (poll_screen_input(display.window) != ScreenInput::None) break;
    render_screen_texture(display.renderer, texture.get(), nullptr);
    present_renderer(display.renderer);
    if (!unthrottled) SDL_Delay(core::kTickMs);
  }
  // The music's fade takes its seconds; a close does not wait for it.
  if (audio != nullptr && quit_latched()) {
    audio->stop_music();
  } else if (audio != nullptr) {
    audio->fade_out_music();
  }
}

}  // namespace vardoke::presentation
