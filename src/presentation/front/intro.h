#pragma once
// The pictures before the title menu: the publisher's picture, the two title pictures with the title
// song, and BULLE.PC1, which waits for a key. Escape skips everything left; the Confirm and Attack
// keys (and the controller's confirm and jump buttons) skip one picture.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "formats/cur_archive.h"
#include "presentation/front/title_screens.h"

namespace vardoke::presentation {

class SdlAudio;
struct PadState;

struct TitlePresenter {
  TitleMenuCtx* ctx = nullptr;
  SDL_Texture* texture = nullptr;  // ABGR8888 streaming, 320*scale x 200*scale
  bool intro_skipped = false;
};

// The held-state skip test of a picture: Attack held, Confirm held without Alt (Alt+Return is the
// fullscreen toggle), or the confirm or jump binding pressed on the controller `pad` (may be null).
bool title_skip_held(const PadState* pad);

// `skip_intro` (a photographed or scripted title) shows nothing.
void play_intro(TitlePresenter& presenter, const formats::CurArchive& vga, SdlAudio* audio,
                const std::vector<std::uint8_t>* intro_music, bool skip_intro);

}  // namespace vardoke::presentation
