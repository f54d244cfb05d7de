#pragma once
// A platform level run without a window: loaded from a game folder, stepped frame by frame through
// the game's own frame step with recorded input or none, optionally saved at a frame or resumed from
// a save. `vardoke-sim`, the scenario tests and the benchmark drive levels through it.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "presentation/level/level_frame.h"
#include "presentation/level/level_loading.h"
#include "presentation/level/replay_inputs.h"
#include "presentation/level/save_state.h"

namespace vardoke::presentation {

enum class HeadlessOutcome { Next, GameOver, Stopped };
const char* headless_outcome_name(HeadlessOutcome outcome);  // "next", "game-over", "stopped"

struct HeadlessRun {
  std::filesystem::path game_dir;
  // The game folder's archives as the caller read them; null: the run reads them itself.
  const formats::ArchiveSet* archives = nullptr;
  std::int32_t display_level = 1;
  std::int32_t start_screen = 0;
  std::int32_t frames = -1;          // stop before this frame number; -1 runs until the level ends
  const ReplayInputs* replay = nullptr;
  std::FILE* trace = nullptr;
  std::int32_t lives = 3;            // carried in from the previous level
  std::int32_t score = 0;
  bool god = false;                  // ignored with a replay, as in the game
  bool enhanced = false;
  bool hd_text = false;              // drawn on an HD surface with its TrueType face (the top band)
  // The testing switches, read from the environment by the program that runs the level.
  std::int32_t force_food = -1;                // VARDOKE_FORCE_FOOD
  std::int32_t force_level_complete = -1;      // VARDOKE_FORCE_LEVEL_COMPLETE
  bool force_level3_descent = false;           // VARDOKE_FORCE_L3_DESCENT
  std::optional<StartPosition> start_xy;       // VARDOKE_START_XY
  const SaveState* resume = nullptr;
  std::int32_t first_frame = 0;      // the number of the first frame (a resumed run goes on counting)
  std::int32_t save_at = -1;         // before this frame, `on_save` receives the captured state
  std::function<bool(const SaveState&)> on_save;
  // Drawing through the frame step's hooks (the sim's --shot composes every frame as the window does).
  FrameHooks hooks;
  // Before every frame step, as the windowed runner notes where the tick starts from.
  std::function<void(LevelFrame& frame, Loaded& level)> before_frame;
  // After every finished frame, with the frame's number (tests look at what the trace leaves out).
  std::function<void(std::int32_t frame, const Loaded& level)> after_frame;
};

struct HeadlessResult {
  bool loaded = false;
  LevelLoadReport load;              // why the level did not load
  bool saved = true;                 // false when `on_save` refused
  HeadlessOutcome outcome = HeadlessOutcome::Stopped;
  std::int32_t frames = 0;           // the frame number reached
  systems::SystemsState state;       // the level state at the end (its entities included)
  std::uint32_t rng = 0;             // game_rng at the end
};

// Resets the random generator to its process start, loads the level and runs it. A level that does
// not load gives `loaded` false and the loader's report.
HeadlessResult run_headless(const HeadlessRun& run);

}  // namespace vardoke::presentation
