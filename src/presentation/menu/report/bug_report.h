#pragma once
// One bug report: a folder named after the moment and the place of the capture, holding "report.md"
// and the screenshots. The level view and the boss report assemble a `BugReportInput` when the player
// saves the form; the writer does the rest.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/entity.h"
#include "core/env_text.h"
#include "formats/sprite.h"
#include "presentation/render/frame_buffer.h"
#include "systems/systems_state.h"

struct SDL_Renderer;
struct SDL_Window;

namespace vardoke::presentation {

// What the player entered in the form.
struct BugAnnotations {
  std::string tag;
  std::string repro;
  std::string description;
};

// The display section of a report; written only when `valid`.
struct DisplayInfo {
  bool valid = false;
  int output_w = 0, output_h = 0;
  int logical_w = 0, logical_h = 0;
  bool fullscreen = false;
  bool hd = false;
  int hd_scale = 1;
  std::string aspect;
  bool widescreen_active = false;
  int widescreen_margin = 0;
  int wide_native_width = kNativeWidth;
  int upscale_threads = 1;
};

// Where new reports go: `chosen`, or `fallback` when the chosen folder cannot be made. The program
// works them out once, where it starts, and the session hands them to every report.
struct BugReportFolders {
  std::filesystem::path chosen;
  std::filesystem::path fallback;
};

struct BugReportInput {
  BugReportFolders folders;
  const systems::SystemsState* state = nullptr;  // a boss fight passes a default state with x, y, lives, score
  const FrameBuffer* frame = nullptr;            // the frozen native frame
  const std::vector<formats::Sprite>* sprites = nullptr;
  int display_level = 1;
  int internal_level = 1;
  BugAnnotations notes;
  bool presented_shot = false;  // also keep what the window shows (HD or widescreen output)
  DisplayInfo display;
  bool is_boss = false;
  int boss_health = 0;
  std::string boss_phase;
  int fight_frame = 0;
};

// Entity rows listed before the "... more not shown" line.
inline constexpr std::size_t kReportEntityRows = 20;

// HOME, else USERPROFILE, through `lookup`; "" when neither is set.
std::string home_folder(const core::EnvLookup& lookup);
// "~" alone or followed by "/" or "\" becomes the home folder (home_folder); anything else, or no
// home, unchanged.
std::string expand_home_path(const std::string& path, const core::EnvLookup& lookup);
// The folders through `lookup`, with `setting` the bug_report_dir setting (empty when unset). The
// chosen parent of new reports is VARDOKE_BUG_DIR, the setting (both home-expanded), ~/vardoke/
// bug_reports, else "bug_reports"; the fallback is XDG_CONFIG_HOME, else HOME/.config (or ./.config),
// then "vardoke/bug_reports".
BugReportFolders bug_report_folders(const core::EnvLookup& lookup, const std::string& setting);

// The hidden work folder a report NAME is written in by this process: ".NAME.<pid>.partial". It is
// renamed to NAME (or the first free NAME-2, NAME-3, ...) once complete: report.md, written last,
// is there.
std::string partial_report_name(const std::string& name);
// NAME under the base, else NAME-2, NAME-3, ...: an earlier report is never replaced.
std::filesystem::path free_report_folder(const std::filesystem::path& base, const std::string& name);
// What a report's files take on a disk with blocks of `block` bytes: each file's size rounded up
// to whole blocks, and a block for the folder.
std::uint64_t report_bytes_needed(const std::vector<std::uint64_t>& file_sizes, std::uint64_t block);
// The work folders that runs killed while writing a report left under `base`: a complete one is
// given its visible name (with a line on stdout naming it), an
// incomplete one is removed. Folders of a report another running process is still writing are left
// alone, and so is every name that is not a report's work folder. Returns the reports made visible.
std::vector<std::filesystem::path> finish_stale_reports(const std::filesystem::path& base);

DisplayInfo read_display_info(SDL_Renderer* renderer, SDL_Window* window);
// Active entities by type, home x, home y, x, y (stable).
std::vector<const core::Entity*> active_entities(const systems::SystemsState& s);

// Writes one report; the folder path, or "" when nothing was written (the reason is on stderr).
std::string capture_bug_report(const BugReportInput& in);
// As above, then, for HD or widescreen output, `present` shows the frame and the window is saved
// beside the others. The folder path, or "" on failure.
std::string capture_bug_report_presented(const BugReportInput& in, SDL_Renderer* renderer,
                                         const std::function<void()>& present);

// The report text of one capture; `shots` lists the screenshots that were written.
struct ReportShots {
  bool presented = false;
  bool collision = false;
  bool entities = false;
};
std::string report_md_text(const BugReportInput& in, const std::vector<const core::Entity*>& entities,
                           const std::string& when, const ReportShots& shots);
// The screenshots that are in `folder`, by their report names.
ReportShots shots_in_folder(const std::filesystem::path& folder);
// Writes the report text to `file` through a temporary that replaces it whole, listing the
// screenshots that are beside it (a picture that could not be written is not linked). The reason
// when it could not be written, naming the file; "" when it was.
[[nodiscard]] std::string write_report_md(const std::filesystem::path& file, const BugReportInput& in,
                                          const std::vector<const core::Entity*>& entities,
                                          const std::string& when);

}  // namespace vardoke::presentation
