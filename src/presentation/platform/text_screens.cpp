/*
 * Draws the loading screen and the level-end tally, either as classic frames in the sprite font or
 * as HD rows. Tally is a small state machine over one LevelTally. run grants the odd-level life
 * and shows the full counts. It then moves the bonus and then the lives into the score, one step
 * per frame, and closes with the finish effect, a hold and the music stop. Every frame goes
 * through show, which picks present_rows or present; a refused present or a closed window stops
 * the screen with false.
 */
#include "presentation/platform/text_screens.h"
#include "presentation/render/frame_buffer.h"

#include <algorithm>
#include <cstdio>

namespace vardoke::presentation {
namespace {

constexpr std::int32_t kWhite = 15;
constexpr int kLoadingHold = 9;
constexpr int kTallyHold = 72;
constexpr std::int32_t kBonusStart = 500;
constexpr std::int32_t kBonusStep = 2;
constexpr std::int32_t kPointsPerBonusStep = 20;
constexpr std::int32_t kPointsPerLife = 1000;
constexpr long kShownScoreMax = 999999;

void clear_black(FrameBuffer& frame) {
  // Opaque black: alpha is set to 255 along with zero colour.
  for (std::size_t i = 0; i < frame.rgba.size(); i += 4) {
    frame.rgba[i] = frame.rgba[i + 1] = frame.rgba[i + 2] = 0;
    frame.rgba[i + 3] = 255;
  }
}

std::string format(const char* pattern, long value) {
  // Values are printed into a 64-byte buffer, and snprintf cuts any longer output.
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// The bonus or lives count with every digit an 8: the widest the value column gets.
std::string width_reserve(std::int32_t value, const char* tail) {
  // 500 with the tail "  x  10" gives "888  x  10".
  std::string digits = std::to_string(value);
  std::fill(digits.begin(), digits.end(), '8');
  return digits + tail;
}

struct Tally {
  explicit Tally(const LevelTally& tally)
      : in(tally),
        hd(tally.screen.hd.active()),
        bonus_reserve(width_reserve(kBonusStart, "  x  10")) {}

  // A reference: the LevelTally and the lives and score it points to must outlive the run, which
  // writes to both.
  const LevelTally& in;
  const bool hd;
  std::int32_t bonus = kBonusStart;
  std::int32_t lives = 0;
  std::string bonus_reserve;
  std::string lives_reserve;
  FrameBuffer canvas;
  std::vector<HdTextRow> rows;
  const std::vector<std::uint8_t> hd_canvas;  // stays empty: the rows over black

  bool show() {
    // HD frames pass the output size with an empty canvas, so the rows are drawn without an
    // uploaded picture.
    if (hd) return in.screen.hd.present_rows(hd_canvas, kNativeWidth * in.screen.hd.scale, kNativeHeight * in.screen.hd.scale, rows);
    return in.screen.present(canvas);
  }

  bool draw() {
    if (hd) {
      // Only the shown score stops at six digits; the score itself is not capped.
      const long score = std::min<long>(*in.score, kShownScoreMax);
      rows = {{32, format("LEVEL %ld", in.level), HdTextRow::Centred},
              {48, "COMPLETED!", HdTextRow::Centred},
              {72, "BONUS SCORE", HdTextRow::Centred},
              {96, "BONUS:", HdTextRow::Label},
              {96, format("%ld  x  10", bonus), HdTextRow::Value},
              {120, "LIFE:", HdTextRow::Label},
              {120, format("%ld  x  1000", lives), HdTextRow::Value},
              {144, "SCORE:", HdTextRow::Label},
              {144, format("%06ld", score), HdTextRow::Value},
              {0, bonus_reserve, HdTextRow::ReserveOnly},
              {0, lives_reserve, HdTextRow::ReserveOnly}};
      return show();
    }
    clear_black(canvas);
    const auto text = [&](std::int32_t x, std::int32_t y, const std::string& s) {
      if (in.screen.draw_text) in.screen.draw_text(canvas, x, y, s, kWhite);
    };
    const auto centred = [&](std::int32_t y, const std::string& s) { text(centred_x(s), y, s); };
    centred(32, format("LEVEL %ld", in.level));
    // The fixed x equals the centred one: "COMPLETED!" has 10 characters, and 160 - 40 = 120.
    text(120, 48, "COMPLETED!");
    text(116, 72, "BONUS SCORE");
    centred(96, format("BONUS : %6ld  x  10  ", bonus));
    centred(120, format("LIFE  : %6ld  x  1000", lives));
    centred(144, format("SCORE : %06ld", std::min<long>(*in.score, kShownScoreMax)));
    return show();
  }

  // Present the last drawing again until a skip key or the end of the hold.
  bool hold() {
    for (int i = 0; i < kTallyHold; ++i) {
      // Skip ends only this hold, with true; Closed stops the tally.
      const SkipKey key = in.poll_skip();
      if (key == SkipKey::Closed) return false;
      if (key == SkipKey::Skip) return true;
      if (!show()) return false;
    }
    return true;
  }

  void finish_at_once() {
    // Pays out the remaining bonus exactly as the steps would: 300 left is 150 steps, or 3000
    // points.
    while (bonus > 0) {
      bonus = std::max(bonus - kBonusStep, 0);
      *in.score += kPointsPerBonusStep;
    }
    *in.score += lives * kPointsPerLife;
    lives = 0;
  }

  // One counting step after another; Closed ends with false, Skip finishes at once.
  enum class Step { Go, Done, Closed };
  Step count_step() {
    if (!draw()) return Step::Closed;
    switch (in.poll_skip()) {
      case SkipKey::Closed: return Step::Closed;
      // A skip settles both counts; run's loops then stop, and its closing draw shows the final
      // values.
      case SkipKey::Skip: finish_at_once(); return Step::Done;
      case SkipKey::None: break;
    }
    return Step::Go;
  }

  bool run() {
    // Levels 1, 3, 5 and so on grant a life before anything is shown, so that life is counted too.
    if (in.level % 2 == 1) *in.lives += 1;
    lives = *in.lives;
    // Computed here, once any granted life is included in lives.
    lives_reserve = width_reserve(lives, "  x  1000");
    // The first frame shows the full bonus and all lives before any counting.
    if (!draw() || !hold()) return false;
    bool done = false;
    while (!done && bonus > 0) {
      // The step comes before the draw, so the first counting frame shows 498; the whole bonus is
      // 250 steps, or 5000 points.
      bonus = std::max(bonus - kBonusStep, 0);
      *in.score += kPointsPerBonusStep;
      const Step step = count_step();
      if (step == Step::Closed) return false;
      done = step == Step::Done;
    }
    while (!done && lives > 0) {
      lives -= 1;
      *in.score += kPointsPerLife;
      const Step step = count_step();
      if (step == Step::Closed) return false;
      done = step == Step::Done;
    }
    if (!draw()) return false;
    // Either audio call may be empty and is then skipped.
    if (in.audio.finish) in.audio.finish();
    if (!hold()) return false;
    if (in.audio.stop) in.audio.stop();
    return true;
  }
};

}  // namespace

// 8 pixels per character: "Please Wait" has 11, and 160 - 44 = 116, the x the classic loading
// screen uses.
std::int32_t centred_x(const std::string& text) { return 160 - 4 * static_cast<std::int32_t>(text.size()); }

namespace {

[[nodiscard]] bool draw_loading_screen_hd(std::uint32_t level, const TextScreenHd& hd) {
  const std::vector<HdTextRow> rows{{96, "Please Wait", HdTextRow::Centred},
                                    {112, format("while loading Level %ld", static_cast<long>(level)), HdTextRow::Centred}};
  FrameBuffer black;
  clear_black(black);
  // The black canvas is upscaled once and reused for every frame.
  const std::vector<std::uint8_t> canvas = hd.upscale(black.rgba);
  const std::int32_t w = kNativeWidth * hd.scale;
  const std::int32_t h = kNativeHeight * hd.scale;
  std::vector<std::uint8_t> faded;
  // Only the canvas fades; the rows are drawn at full brightness in every frame.
  for (int n = kFadeSteps - 1; n >= 0; --n) {
    fade_rgba(faded, canvas, static_cast<double>(n) / (kFadeSteps - 1));
    if (!hd.present_rows(faded, w, h, rows)) return false;
  }
  for (int i = 0; i < kLoadingHold; ++i) {
    if (!hd.present_rows(canvas, w, h, rows)) return false;
  }
  // The fade-out runs the factors in the opposite order, ending at 1.
  for (int i = 0; i < kFadeSteps; ++i) {
    fade_rgba(faded, canvas, static_cast<double>(i) / (kFadeSteps - 1));
    if (!hd.present_rows(faded, w, h, rows)) return false;
  }
  return true;
}

}  // namespace

bool draw_loading_screen(std::uint32_t level, const TextScreenCtx& ctx) {
  if (ctx.hd.active()) return draw_loading_screen_hd(level, ctx.hd);
  FrameBuffer frame;
  clear_black(frame);
  if (ctx.draw_text) {
    ctx.draw_text(frame, 116, 96, "Please Wait", kWhite);
    const std::string second = format("while loading Level %ld", static_cast<long>(level));
    ctx.draw_text(frame, centred_x(second), 112, second, kWhite);
  }
  FrameBuffer scratch;
  for (int n = kFadeSteps - 1; n >= 0; --n) {
    // The fade-in runs the factor down from 1 to 0 over kFadeSteps presents, drawing into a
    // scratch frame so the drawn screen stays intact.
    fade_rgba(scratch.rgba, frame.rgba, static_cast<double>(n) / (kFadeSteps - 1));
    if (!ctx.present(scratch)) return false;
  }
  for (int i = 0; i < kLoadingHold; ++i) {
    if (!ctx.present(frame)) return false;
  }
  // The fade-out is left to play_fade_out, using the same present.
  return play_fade_out(frame, ctx.present);
}

bool play_level_tally(const LevelTally& tally) {
  // The bonus song starts before the first frame is drawn.
  if (tally.audio.start) tally.audio.start();
  Tally run(tally);
  return run.run();
}

}  // namespace vardoke::presentation
