#pragma once
// The text screens around a platform level: "Please Wait" before it, the tally after it. Classic
// frames of 320x200 drawn with the game's sprite font; each one goes to the screen's present callback,
// which shows it, paces it and may photograph it. In enhanced mode with the TrueType face the rows of
// text are drawn crisp on the HD overlay over an upscaled canvas instead.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "presentation/render/frame_buffer.h"
#include "presentation/render/hd_text.h"
#include "presentation/menu/fades.h"

namespace vardoke::presentation {

// Draws a text into a frame with the level's sprite font in a palette colour (15 white, 14 yellow,
// 7 grey); empty while the font drawing is not available, which leaves the screens black.
using DrawSpriteText = std::function<void(FrameBuffer&, std::int32_t x, std::int32_t y, const std::string&, std::int32_t colour)>;

// One row of an HD text screen; y in the native 200-line space.
struct HdTextRow {
  enum Align : std::int32_t { Centred = 0, Label = 1, Value = 2, ReserveOnly = 3 };
  std::int32_t y = 0;
  std::string text;
  std::int32_t align = Centred;  // Label: right-aligned left column; Value: the right column; ReserveOnly: not drawn
};

// Shows a canvas of width x height (empty: black) with the rows over it, paced; false when the
// window was closed or the screen's shots are used up.
using PresentRows = std::function<bool(const std::vector<std::uint8_t>& canvas, std::int32_t width, std::int32_t height,
                                       const std::vector<HdTextRow>& rows)>;
// An upscaled copy of a 320x200 RGBA picture at the screen's scale.
using UpscaleScreen = std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>& pixels)>;

// The HD side of a text screen; all empty in classic mode.
struct TextScreenHd {
  HdText* text = nullptr;
  std::int32_t scale = 1;
  PresentRows present_rows;
  UpscaleScreen upscale;

  bool active() const { return text != nullptr && text->loaded() && present_rows && upscale; }
};

struct TextScreenCtx {
  DrawSpriteText draw_text;
  PresentFrame present;
  TextScreenHd hd;
};

// x of a text centred on the 320 columns: 160 - 4 x its length.
std::int32_t centred_x(const std::string& text);

// 19 fade-in presents, 9 held, 19 fade-out: 47 presents; false when one is refused. The HD screen
// fades its upscaled black canvas under rows drawn at full brightness.
[[nodiscard]] bool draw_loading_screen(std::uint32_t level, const TextScreenCtx& ctx);

struct TallyAudio {
  std::function<void()> start;    // fade the level music out and play the bonus song
  std::function<void()> finish;   // the effect at the end (enhanced only) ...
  std::function<void()> stop;     // ... and the music faded out
};

struct LevelTally {
  TextScreenCtx screen;
  std::int32_t* lives = nullptr;
  std::int32_t* score = nullptr;
  std::int32_t level = 1;  // display level
  TallyAudio audio;
  std::function<SkipKey()> poll_skip = poll_skip_key;
};

// Counts the bonus (500 in steps of 2, 20 points each) and the lives (1000 each) into the score;
// an odd level first grants a life. A skip key finishes the count at once; false when the window
// was closed or a present was refused.
[[nodiscard]] bool play_level_tally(const LevelTally& tally);

}  // namespace vardoke::presentation
