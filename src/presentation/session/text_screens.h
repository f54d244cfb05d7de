#pragma once
// The text screens around a platform level: "Please Wait" before it, the tally after it. Classic
// frames of 320x200 drawn with the game's sprite font; each one goes to the screen's present callback,
// which shows it, paces it and may photograph it.
#include <cstdint>
#include <functional>
#include <string>

#include "presentation/render/frame_buffer.h"
#include "presentation/session/fades.h"

namespace vardoke::presentation {

inline constexpr int kShotsPerScreen = 8;

// Draws a text into a frame with the level's sprite font in a palette colour (15 white, 14 yellow,
// 7 grey); empty while the font drawing is not available, which leaves the screens black.
using DrawSpriteText = std::function<void(FrameBuffer&, std::int32_t x, std::int32_t y, const std::string&, std::int32_t colour)>;

struct TextScreenCtx {
  DrawSpriteText draw_text;
  PresentFrame present;
};

// The numbered shots of unattended runs: with a folder, saves the picture the callback gives as
// "<folder>/<name>_%03d.png" and counts; false on the eighth shot, which ends the screen. Without a
// folder: true and nothing saved.
struct NumberedShots {
  std::string folder;
  std::string name;
  std::int32_t counter = 0;

  bool take(const std::function<bool(const std::string& path)>& save);
};

// x of a text centred on the 320 columns: 160 - 4 x its length.
std::int32_t centred_x(const std::string& text);

// 19 fade-in presents, 9 held, 19 fade-out: 47 presents; false when one is refused.
bool draw_loading_screen(std::uint32_t level, const TextScreenCtx& ctx);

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
bool play_level_tally(const LevelTally& tally);

}  // namespace vardoke::presentation
