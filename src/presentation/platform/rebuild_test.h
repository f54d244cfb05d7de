#pragma once
// The in-place rebuild's self-test: VARDOKE_REINIT_TEST names a report file. At frame 5 of the first
// platform level with a menu model the level is paused and rebuilt at render scale 4 (enhanced when
// VARDOKE_REINIT_ENHANCED is set, classic when VARDOKE_REINIT_CLASSIC is, else as it runs); after the
// first successful rebuild one line compares the game before and after, and the level ends. Once per
// session, which holds the test; main thread only.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/env_text.h"

#include "presentation/level/loaded.h"
#include "presentation/menu/display_settings.h"
#include "presentation/play/game_options.h"

namespace vardoke::presentation {

inline constexpr std::int32_t kRebuildTestFrame = 5;

// What the test compares: the player's position and the current screen's entities.
struct RebuildProbe {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t entities = 0;
  std::uint32_t checksum = 0;
};

RebuildProbe probe_level(const Loaded& level);

// "W H x0 y0 x1 y1 n0 n1 c0 c1 enhanced smooth profile\n".
std::string rebuild_report_line(int window_w, int window_h, const RebuildProbe& before, const RebuildProbe& after,
                                const GameOptions& options);

// The test's switches and how far it has gone.
struct RebuildTest {
  std::optional<std::string> report;  // VARDOKE_REINIT_TEST: the report file; nothing: no test
  bool classic = false;               // VARDOKE_REINIT_CLASSIC
  bool enhanced = false;              // VARDOKE_REINIT_ENHANCED
  bool started = false;
  bool reported = false;
  RebuildProbe before;
};

// The switches through `lookup`; the test has not started.
RebuildTest read_rebuild_test(const core::EnvLookup& lookup);

// The settings the test rebuilds with, from the options and the two switches.
DisplaySettings rebuild_test_settings(const GameOptions& options, bool classic, bool enhanced);

// True at the test's frame when the test is asked for and has not started; it then records the level
// and fills `settings`.
bool start_rebuild_test(RebuildTest& test, std::int64_t frame, bool has_menu_model, const Loaded& level,
                        const GameOptions& options, DisplaySettings& settings);

// After a successful rebuild: the first one of a started test writes its line (a file that cannot be
// opened is skipped). True when the level is to end.
[[nodiscard]] bool finish_rebuild_test(RebuildTest& test, const Loaded& level, const GameOptions& options,
                                       SDL_Window* window);

}  // namespace vardoke::presentation
