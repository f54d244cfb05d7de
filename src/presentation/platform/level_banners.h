#pragma once
// The two HD banners of a platform level, drawn on the HD overlay: "GET READY!" when the level starts
// (it holds for 2 s, then slides up and is gone at 2.45 s) and "NOT ENOUGH FOOD!" while the player is
// on the exit screen without enough food. Only with the TrueType face; the classic HUD shows the
// level-start sprites instead.
#include <cstdint>
#include <functional>
#include <string>

#include "presentation/render/canvas.h"
#include "presentation/display/clock.h"
#include "presentation/render/hd_text.h"
#include "systems/systems_state.h"

namespace vardoke::presentation {

// The overlay key while no banner moves: the overlay may keep its last drawing.
inline constexpr std::uint64_t kStillBannersKey = 0x9E3779B97F4A7C15ull;
// "GET READY!" holds, then slides for the rest of its time.
inline constexpr std::int32_t kReadyHoldMs = 2000;
inline constexpr std::int32_t kReadyEndMs = 2450;

struct BannerFx {
  BannerFx() = default;
  // `deterministic` runs (a frame limit, a screenshot frame, unthrottled) take their banner clock from
  // the game's frame counter, so that their pictures do not depend on the machine's speed.
  BannerFx(HdText* text, systems::SystemsState* state, const std::string& style, bool deterministic);

  bool suppressed = false;  // while a screen transition runs
  bool deterministic = false;
  HdText* text = nullptr;
  systems::SystemsState* state = nullptr;
  std::string ready_style = "caveman";
  std::string food_style = "caveman";
  std::int32_t ready_start_ms = 0;
  bool ready_active = false;
  std::int32_t last_countdown = 0;
  // True while the pause menu, the bug-report form or the cheat picker holds the game.
  std::function<bool()> gameplay_frozen;
  Clock* clock = &process_clock();

  // Milliseconds: frame_counter x `core::kTickMs` when deterministic, else the clock's.
  std::int32_t now_ms() const;
  // Once per unpaused frame: "GET READY!" starts when the intro countdown turns 17.
  void note_countdown();
  // Whether "NOT ENOUGH FOOD!" shows: a platform level's exit screen with less than 45 food.
  bool food_banner_due() const;
};

// The banners onto an overlay canvas (nothing while frozen or suppressed).
void draw_level_banners(BannerFx& fx, const Canvas& canvas);
// The banners' part of the overlay content key: 0 (redraw every pass) while one moves.
std::uint64_t banner_key(const BannerFx& fx);
// One banner line centred on the canvas; size and y are in the 200-line space.
void draw_banner_text(HdText& text, const Canvas& canvas, std::int32_t size, std::int32_t y, const std::string& line,
                      const TextFx& effect);

}  // namespace vardoke::presentation
