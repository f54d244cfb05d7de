/*
 * Runs a one-shot self-test of the display rebuild. read_rebuild_test reads the switches.
 * start_rebuild_test, at kRebuildTestFrame, probes the player position, entity count and entity
 * checksum, and fills in the settings to rebuild with. After the rebuild, finish_rebuild_test
 * probes again and writes one line comparing both probes and the window size. The started and
 * reported flags keep each step to a single use.
 */
#include "presentation/platform/rebuild_test.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "presentation/level/entity_checksum.h"

namespace vardoke::presentation {
RebuildTest read_rebuild_test(const core::EnvLookup& lookup) {
  RebuildTest test;
  // The report path is the value of VARDOKE_REINIT_TEST; the two mode switches count by presence
  // only.
  test.report = core::env_value(lookup, "VARDOKE_REINIT_TEST");
  test.classic = lookup("VARDOKE_REINIT_CLASSIC") != nullptr;
  test.enhanced = lookup("VARDOKE_REINIT_ENHANCED") != nullptr;
  return test;
}

RebuildProbe probe_level(const Loaded& level) {
  const systems::SystemsState& s = level.state;
  return {s.player_x, s.player_y, static_cast<std::int32_t>(s.entities.size()), entity_checksum(s.entities)};
}

// Fields, space separated: window size, position before and after, entity counts before and after,
// checksums, enhanced and smooth as 0 or 1, then the profile. The 256-byte buffer truncates
// anything longer. An empty profile is written as "native".
std::string rebuild_report_line(int window_w, int window_h, const RebuildProbe& before, const RebuildProbe& after,
                                const GameOptions& options) {
  const std::string profile = options.hd_profile.empty() ? "native" : options.hd_profile;
  char line[256];
  std::snprintf(line, sizeof line, "%d %d %d %d %d %d %d %d %u %u %d %d %s\n", window_w, window_h, before.x, before.y,
                after.x, after.y, before.entities, after.entities, static_cast<unsigned>(before.checksum),
                static_cast<unsigned>(after.checksum), options.enhanced ? 1 : 0, options.smooth_motion ? 1 : 0,
                profile.c_str());
  return line;
}

DisplaySettings rebuild_test_settings(const GameOptions& options, bool classic, bool enhanced) {
  DisplaySettings s;
  // Classic wins over enhanced; with neither switch set, the current option is kept. The render
  // scale is always 4.
  s.enhanced = classic ? false : (enhanced ? true : options.enhanced);
  s.render_scale = 4;
  s.hd_profile = options.hd_profile.empty() ? "native" : options.hd_profile;
  s.music_device = options.music_device;
  s.sfx_backend = options.sfx_backend;
  return s;
}

bool start_rebuild_test(RebuildTest& test, std::int64_t frame, bool has_menu_model, const Loaded& level,
                        const GameOptions& options, DisplaySettings& settings) {
  // The test starts only on the exact test frame, only once, only with a menu model, and only when
  // a report path was given.
  if (test.started || frame != kRebuildTestFrame || !has_menu_model || !test.report) return false;
  test.started = true;
  test.before = probe_level(level);
  settings = rebuild_test_settings(options, test.classic, test.enhanced);
  return true;
}

bool finish_rebuild_test(RebuildTest& test, const Loaded& level, const GameOptions& options, SDL_Window* window) {
  // Returns true once after a start, even when the report cannot be written, so the caller ends
  // the level either way. A null window reports a size of 0 by 0.
  if (!test.started || test.reported) return false;
  test.reported = true;
  const char* path = test.report ? test.report->c_str() : nullptr;
  int w = 0;
  int h = 0;
  if (window != nullptr) SDL_GetWindowSize(window, &w, &h);
  std::ofstream file;
  if (path != nullptr) file.open(path, std::ios::binary | std::ios::trunc);
  if (file) {
    file << rebuild_report_line(w, h, test.before, probe_level(level), options);
  } else {
    std::fprintf(stderr, "display: the rebuild report %s cannot be written\n", path != nullptr ? path : "");
  }
  return true;
}

}  // namespace vardoke::presentation
