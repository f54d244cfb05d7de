#include "presentation/front/intro.h"

#include <cstdio>
#include <exception>

#include "core/pump_chores.h"
#include "core/tick_ms.h"
#include "formats/pc1.h"
#include "presentation/audio/level_music.h"
#include "presentation/display/present.h"
#include "presentation/display/quit_latch.h"
#include "presentation/display/window.h"
#include "presentation/menu/fades.h"
#include "presentation/input/key_bindings.h"
#include "presentation/input/pad_bindings.h"
#include "presentation/input/pad_controller.h"
#include "presentation/front/screen_input.h"

namespace vardoke::presentation {
namespace {

// BULLE.PC1 stays until the player acts.
constexpr std::int32_t kHoldForever = 268435456;

struct IntroPicture {
  const char* name;
  std::int32_t hold_frames;
};

bool stopped(const TitlePresenter& p, bool skip_intro) {
  return *p.ctx->quit || p.intro_skipped || skip_intro;
}

PresentFrame intro_present(TitlePresenter& p) {
  return [&p](const FrameBuffer& frame) {
    autohide_cursor();
    const DisplayHandles& display = *p.ctx->pipeline->display;
    core::run_pump_chores();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_QUIT) {
        p.ctx->waited_for_player = true;
        *p.ctx->quit = true;
        return false;
      }
      if (event.type != SDL_KEYDOWN || toggle_fullscreen_key(display.window, event)) continue;
      if (key_is_bound(event.key.keysym.sym, KeyAction::Back)) {
        p.ctx->waited_for_player = true;
        p.intro_skipped = true;
        return false;
      }
    }
    if (quit_latched()) {
      p.ctx->waited_for_player = true;
      *p.ctx->quit = true;
      return false;
    }
    if (!upload_frame_texture(p.texture, frame, p.ctx->output->scale, p.ctx->options->hd_profile)) {
      // Nothing the intro holds can be shown then: it ends as a skip does, the title menu follows.
      std::fprintf(stderr, "title: the intro's pictures cannot be shown; the title menu follows\n");
      p.intro_skipped = true;
      return false;
    }
    render_screen_texture(display.renderer, p.texture, nullptr);
    present_renderer(display.renderer);
    if (!p.ctx->options->unthrottled) SDL_Delay(core::kTickMs);
    return true;
  };
}

// The picture when the archive has one that decodes; a damaged picture is skipped like a missing one.
[[nodiscard]] bool load_picture(const formats::CurArchive& vga, const char* name, formats::Pc1Image& out) {
  if (!vga.contains(name)) return false;
  try {
    out = formats::parse_pc1(vga.find(name).data);
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "title: %s not shown (%s)\n", name, e.what());
    return false;
  }
}

}  // namespace

bool title_skip_held(const PadState* pad) {
  const bool alt = (SDL_GetModState() & KMOD_ALT) != 0;
  // The controller's confirm and jump buttons skip as Return and Space do: the synthetic keys its
  // buttons push are events only, which a held-state test never sees.
  return key_action_held(KeyAction::Attack) || (key_action_held(KeyAction::Confirm) && !alt) ||
         (pad != nullptr &&
          (pad_binding_pressed(*pad, pad_bindings().confirm) || pad_binding_pressed(*pad, pad_bindings().jump)));
}

void play_intro(TitlePresenter& presenter, const formats::CurArchive& vga, SdlAudio* audio,
                const std::vector<std::uint8_t>* intro_music, bool skip_intro) {
  const PresentFrame present = intro_present(presenter);
  const PadState* pad = presenter.ctx->pipeline->pad;
  const auto skip_held = [pad] { return title_skip_held(pad); };
  formats::Pc1Image picture;
  const auto show = [&](const IntroPicture& pic) {
    if (stopped(presenter, skip_intro) || !load_picture(vga, pic.name, picture)) return;
    // A refused present has set quit or intro_skipped, which the next picture's stopped() reads.
    (void)play_picture(picture, pic.hold_frames, present, skip_held, true, true);
  };
  show({"KORVA.PC1", 54});
  play_music(audio, intro_music, "INTRO.MDI");
  show({"TITRE1.PC1", 360});
  show({"TITRE2.PC1", 180});
  if (stopped(presenter, skip_intro) || !load_picture(vga, "BULLE.PC1", picture)) return;
  // A key still held from TITRE2 must not skip BULLE: wait for its release first.
  bool first = true;
  do {
    if (!play_picture(picture, 1, present, {}, first, false)) break;
    first = false;
  } while (!*presenter.ctx->quit && !presenter.intro_skipped && skip_held());
  if (*presenter.ctx->quit || presenter.intro_skipped) return;
  // Only a key, Escape or a window close ends this hold.
  presenter.ctx->waited_for_player = true;
  // Whether a key or a refused present ends the hold, the title menu follows.
  (void)play_picture(picture, kHoldForever, present, skip_held, false, false);
}

}  // namespace vardoke::presentation
