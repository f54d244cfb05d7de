#pragma once
// One unpaused frame of a platform level, as far as it changes the game: the level timer, the tick
// input, the previous positions, the deferred cave exit, the cave door, the tick and the rules, the
// level end, the state effects of a screen change (the level-3 descent's included), the secret-area
// decoration's random draws, the countdowns, the HUD's food clamp, the intro countdown, the club
// countdown of the player drawing and the trace line. The windowed runner and the headless runner
// both step a level through this function, so their traces of one replay are the same; drawing,
// sound and pacing are reached through the hooks, which a headless run leaves empty.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>

#include "systems/level_rules.h"
#include "systems/systems_state.h"
#include "presentation/level/loaded.h"
#include "presentation/level/save_state.h"

namespace vardoke::presentation {

inline constexpr std::int32_t kTimerStepTicks = 61;  // the timer steps once the frame counter passes it

// The runner's side of the frame loop.
struct LevelFrame {
  std::int32_t frame = 0;        // unpaused frames of this level counted from 0
  bool running = true;
  bool game_over = false;        // `level_ended` was seen: the outcome is GameOver
  bool picker_open = false;      // the cheat picker holds the world (the door sequence still runs)
  std::int32_t bird_margin = 0;  // widescreen margin added to the birds' range (0 with a replay or trace)
  std::int32_t force_level_complete = -1;  // VARDOKE_FORCE_LEVEL_COMPLETE, read at level start
  systems::RuleSwitches rule_switches;     // VARDOKE_FORCE_L3_DESCENT, read at level start
  std::FILE* trace = nullptr;    // the --trace file, when open
};

// A screen change as the frame handles it.
struct ScreenChange {
  std::int32_t from_screen = 0;  // the screen at the start of the frame
  bool no_slide = false;         // after a warp, or when the rules asked for the plain transition
  bool descent = false;          // level 3, screen 17 down into 18
};

// Where the windowed runner draws, plays and presents. Every hook may be empty.
struct FrameHooks {
  // Before the new screen is entered: the transition's kind and the pictures of the old screen, taken
  // while the level still holds it, or the descent's first stage. False (the window was closed) stops
  // the level.
  std::function<bool(Loaded&, const ScreenChange&)> leave_screen;
  // After it was entered: the new screen's widescreen margins and whether its transition plays on
  // wide canvases, or the descent's last stages. The transition itself plays in `present`, because
  // its new picture is the canvas this frame composes later. False stops the level and, for the
  // descent, leaves the trunk unmerged.
  std::function<bool(Loaded&, const ScreenChange&)> screen_entered;
  // The whole level-3 descent, in place of the two hooks above: its pictures and its state effects
  // (screen 18 entered, and the trunk merged when it ran to its end). False (the window was closed)
  // stops the level.
  std::function<bool(Loaded&, const ScreenChange&)> descent;
  std::function<void(const char* sound)> play_sfx;
  // The frame's composition; the club overlay it draws is the one before the frame's countdown.
  std::function<void(Loaded&)> compose;
  // The HUD, after the food clamp.
  std::function<void(Loaded&)> hud;
  // The pending transition (after the composition and the HUD), the presentation and the pacing.
  std::function<void(Loaded&)> present;
};

enum class FrameEnd {
  Continue,       // the frame finished (its trace line is written)
  LevelComplete,  // the exit was reached: the runner leaves the loop for the level end, no trace line
};

// Steps one unpaused frame. `sample_input` gives the tick input (replay or live); it is called once,
// after the level timer.
FrameEnd step_level_frame(LevelFrame& frame, Loaded& level, const std::function<systems::TickInput()>& sample_input,
                          const FrameHooks& hooks = {});

// Values the runner puts into a freshly loaded level before its first frame.
struct LevelStartValues {
  std::int32_t lives = 3;
  std::int32_t score = 0;
  bool god = false;                 // god mode (never with a replay)
  bool enhanced = false;
  std::int32_t force_food = -1;     // VARDOKE_FORCE_FOOD when 0 or more
  const SaveState* resume = nullptr;
  bool hd_text = false;             // the level is shown on an HD surface with its TrueType face
};
void apply_level_start(Loaded& level, const LevelStartValues& values);

// Before loading: with HD text the HUD and banners are drawn on the overlay, and the top band of the
// picture shows the mirrored rows below it instead of the status band; screen entry builds the tile
// lists for that. apply_level_start then clears the band from the loaded picture.
void set_hd_top_band(Loaded& level, bool hd_text);

// The club countdown of the player drawing: it runs when the drawing gets as far as the club, which
// it does not for a carried player, a hidden cave exit or a pose that is not in the sprite sheet.
void count_down_drawn_club(Loaded& level);

}  // namespace vardoke::presentation
