/*
 * Builds and writes the Markdown text of a bug report. `report_md_text` writes the sections in a
 * fixed order: heading and metadata, state summary (level or boss rows), display, screenshots,
 * description, reproducibility checklist, suspect functions, entities and resolution placeholders.
 * The player's description goes through `capped_description` and then `fenced`; short values go
 * through `inline_text`, so neither can add Markdown structure. `active_entities` supplies the
 * sorted entity list. `write_report_md` checks which screenshots exist beside the file before
 * writing it.
 */
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string_view>

#include "core/file_write.h"
#include "options/version.h"
#include "presentation/menu/report/bug_report.h"
#include "presentation/menu/report/description_limits.h"
#include "presentation/menu/report/report_tables.h"
#include "systems/arena_tables.h"
#include "systems/systems_state.h"

namespace vardoke::presentation {

namespace {

// The description as the editor could have held it, so that a caller handing over anything larger
// cannot grow the report without bound.
std::string capped_description(const std::string& text) {
  // The byte cap is applied first, then the line cap. The text is cut just before the newline that
  // would start line `kDescriptionMaxLines + 1`; with a limit of 3, "a\nb\nc\nd" becomes
  // "a\nb\nc".
  std::string out = text.substr(0, std::min(text.size(), static_cast<std::size_t>(kDescriptionMaxBytes)));
  int lines = 1;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\n' && ++lines > kDescriptionMaxLines) return out.substr(0, i);
  }
  return out;
}

const char* yes_no(bool v) { return v ? "yes" : "no"; }

// The player's text as a fenced block: the fence is longer than any run of backticks in the text,
// so no line of it can close the block early, and nothing inside (headings, images, links, HTML) is
// taken as Markdown: a description cannot add sections or pull in a remote picture.
std::string fenced(const std::string& text) {
  // Finds the longest run of backticks. For "x ``` y" it is 3, so the fence is four backticks;
  // text with no backticks gets the minimum of three.
  std::size_t longest = 0;
  std::size_t run = 0;
  for (const char c : text) {
    run = c == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  const std::string fence(std::max<std::size_t>(3, longest + 1), '`');
  // A newline is added only when the text lacks one, so the closing fence always starts its own
  // line.
  return fence + "text\n" + text + (text.ends_with('\n') ? "" : "\n") + fence;
}

// A value of the form inside a line or a table cell: the characters that Markdown or HTML would
// act on are escaped, and line breaks and other control characters become spaces, so the value
// stays one plain piece of text in its place.
std::string inline_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Tab, CR, LF, the other bytes below 0x20, and DEL all become a space.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      out += ' ';
      continue;
    }
    // A backslash goes before each listed character. For example "a|b" becomes "a\|b", so a tag
    // cannot split a table cell.
    if (std::string_view("\\`*_[]<>!|&~#").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

// Level rows. The cave and secret indexes are printed only when their flags are set; otherwise the
// row shows "-".
void state_rows(std::ostream& o, const systems::SystemsState& s, std::size_t active) {
  o << "| Screen | " << s.screen << " |\n";
  o << "| Player position | (" << s.player_x << ", " << s.player_y << ") |\n";
  o << "| Cave / secret | ";
  if (s.cave_flag) o << "cave_idx=" << s.cave_index; else o << "-";
  o << " / ";
  if (s.secret_flag) o << "secret_idx=" << s.secret_index; else o << "-";
  o << " |\n";
  o << "| Energy / Lives | " << s.energy << " / " << s.lives << " |\n";
  o << "| Food | " << s.food_count << " / " << systems::kFullFood << " |\n";
  o << "| Score | " << s.score << " |\n";
  o << "| Timer | " << s.timer << " |\n";
  o << "| Frame counter | " << s.frame_counter << " |\n";
  o << "| Active entities | " << active << " |\n";
  o << "| God mode | " << yes_no(s.god_mode != 0) << " |\n\n";
}

// Boss rows. Fields that do not apply to the arena read "n/a (boss arena)", and the fight has its
// own table; an empty phase prints "-".
void boss_rows(std::ostream& o, const BugReportInput& in, const systems::SystemsState& s) {
  const char* na = "n/a (boss arena)";
  o << "| Screen | " << na << " |\n";
  o << "| Player position | (" << s.player_x << ", " << s.player_y << ") |\n";
  o << "| Cave / secret | " << na << " |\n";
  o << "| Lives | " << s.lives << " |\n";
  o << "| Food | " << na << " |\n";
  o << "| Score | " << s.score << " |\n";
  o << "| Timer | " << na << " |\n";
  o << "| Frame counter | " << na << " |\n";
  o << "| Active entities | " << na << " |\n\n";
  o << "## Boss fight\n\n| Field | Value |\n|-------|-------|\n";
  o << "| Boss health | " << in.boss_health << " (won at " << systems::kHealthBarEmpty << ") |\n";
  o << "| Phase | " << (in.boss_phase.empty() ? "-" : inline_text(in.boss_phase)) << " |\n";
  o << "| Fight frame | " << in.fight_frame << " |\n\n";
}

void display_rows(std::ostream& o, const DisplayInfo& d) {
  const std::string aspect = d.aspect.empty() ? "(unset)" : inline_text(d.aspect);
  o << "## Display\n\n| Field | Value |\n|-------|-------|\n";
  std::ostringstream ratio;
  // A zero output height gives a ratio of 0 instead of dividing by zero. Otherwise the stream's
  // default format applies, for example 1920x1080 prints as 1.77778.
  ratio << (d.output_h > 0 ? static_cast<double>(d.output_w) / d.output_h : 0.0);
  o << "| Renderer output | " << d.output_w << "x" << d.output_h << " (" << ratio.str() << ":1) |\n";
  o << "| Logical size | ";
  if (d.logical_w == 0 && d.logical_h == 0) o << "none (1:1)"; else o << d.logical_w << "x" << d.logical_h;
  o << " |\n";
  o << "| Fullscreen | " << yes_no(d.fullscreen) << " |\n";
  o << "| HD | " << yes_no(d.hd) << " (scale " << d.hd_scale << ") |\n";
  o << "| Aspect setting | " << aspect << " |\n";
  o << "| Widescreen active | " << (d.widescreen_active ? "YES" : "NO") << " |\n";
  o << "| Widescreen margin | " << d.widescreen_margin;
  // The margin note gives only the first reason that applies: aspect not widescreen, then HD off,
  // then a display not wider than 16:10.
  if (d.widescreen_margin == 0) {
    if (d.aspect != "widescreen") o << "  (0 = widescreen not selected; Aspect is \"" << aspect << "\")";
    else if (!d.hd) o << "  (0 = widescreen needs enhanced/HD mode)";
    else o << "  (0 = display not wider than 16:10)";
  }
  o << " |\n";
  o << "| Wide native width | " << d.wide_native_width << " |\n";
  o << "| Upscale threads | " << d.upscale_threads << " |\n\n";
}

void entity_rows(std::ostream& o, const std::vector<const core::Entity*>& entities) {
  o << "## Active entities\n\n| obj_type | name | pos | state | visible |\n";
  o << "|----------|------|-----|-------|---------|\n";
  // Only the first `kReportEntityRows` entities get rows; any beyond that are summed up in a count
  // row.
  const std::size_t shown = std::min(entities.size(), kReportEntityRows);
  for (std::size_t i = 0; i < shown; ++i) {
    const core::Entity& e = *entities[i];
    char type[8];
    // The type is printed as at least two hex digits, for example 5 becomes "0x05".
    std::snprintf(type, sizeof type, "0x%02x", static_cast<unsigned>(e.type));
    o << "| " << type << " | " << core::entity_type_name(e.type) << " | (" << e.x << ", " << e.y << ") | "
      << e.state << " | " << yes_no(e.visible != 0) << " |\n";
  }
  if (entities.size() > kReportEntityRows) {
    o << "| ... | ... | ... | ... | ... |\n";
    o << "| (and " << entities.size() - kReportEntityRows << " more not shown) |\n";
  }
}

}  // namespace

// Returns pointers into `s.entities`, which stay valid only while that state is unchanged. The
// sort keys are type, then home position, then current position. `stable_sort` keeps array order
// among exact ties, so the same state always lists entities in the same order.
std::vector<const core::Entity*> active_entities(const systems::SystemsState& s) {
  std::vector<const core::Entity*> out;
  for (const core::Entity& e : s.entities) {
    if (e.active) out.push_back(&e);
  }
  std::stable_sort(out.begin(), out.end(), [](const core::Entity* a, const core::Entity* b) {
    if (a->type != b->type) return a->type < b->type;
    if (a->home_x != b->home_x) return a->home_x < b->home_x;
    if (a->home_y != b->home_y) return a->home_y < b->home_y;
    if (a->x != b->x) return a->x < b->x;
    return a->y < b->y;
  });
  return out;
}

std::string report_md_text(const BugReportInput& in, const std::vector<const core::Entity*>& entities,
                           const std::string& when, const ReportShots& shots) {
  // A null `state` reports default-constructed values instead of failing.
  const systems::SystemsState fallback{};
  const systems::SystemsState& s = in.state ? *in.state : fallback;
  // An empty reproducibility value reads "unknown", so the checklist below ticks Unknown.
  const std::string& repro = in.notes.repro.empty() ? std::string("unknown") : in.notes.repro;
  std::ostringstream o;
  o << "# Bug report - L" << in.display_level << " (int." << in.internal_level << ") screen " << s.screen
    << " - f5\n\n";
  o << "**When:** " << when << "\n";
  o << "**Engine:** vardoke " << options::kVersion << " (" << options::build_id() << ")\n";
  // An empty tag prints "f5".
  o << "**Tag:** " << (in.notes.tag.empty() ? "f5" : inline_text(in.notes.tag)) << "\n";
  o << "**Reproducibility:** " << inline_text(repro) << "\n\n";

  o << "## State summary\n\n| Field | Value |\n|-------|-------|\n";
  o << "| Display level | " << in.display_level << " |\n";
  o << "| Internal level | " << in.internal_level << " |\n";
  // In level mode, the active-entity count is the size of the list handed in.
  if (in.is_boss) boss_rows(o, in, s); else state_rows(o, s, entities.size());
  if (in.display.valid) display_rows(o, in.display);

  o << "## Screenshots\n\n";
  // The presented shot is linked only when the input asks for it and the file exists. The native
  // shot is always linked, and the overlay shots only outside the boss arena.
  if (in.presented_shot && shots.presented) o << "- ![as seen (HD/widescreen)](screenshot_presented.png)\n";
  o << "- ![game (native)](screenshot.png)\n";
  if (!in.is_boss) {
    if (shots.collision) o << "- ![collision overlay](screenshot_collision.png)\n";
    if (shots.entities) o << "- ![entity overlay](screenshot_entities.png)\n";
  }
  o << "\n";

  // An empty description, after capping, prints a prompt instead of an empty fenced block.
  const std::string description = capped_description(in.notes.description);
  o << "## What happened\n\n";
  o << (description.empty() ? "(describe the bug - what you expected, what you saw, how to reproduce)"
                            : fenced(description))
    << "\n\n";
  o << "## Reproducibility\n\n";
  static constexpr std::pair<const char*, const char*> kRepro[] = {
      {"every", " Reproducible every time"}, {"sometimes", " Sometimes"}, {"once", " Once-off"},
      {"unknown", " Unknown"}};
  // Only the entry equal to `repro` is ticked; a value outside these four ticks none.
  for (const auto& [value, text] : kRepro) o << "- " << (repro == value ? "[x]" : "[ ]") << text << "\n";
  o << "\n";

  o << "## Suspect EXE function\n\n";
  // `suspect_function` gives "(unknown)" for an internal level outside 1..7.
  o << "Suggested: `" << suspect_function(in.internal_level) << "` - the active level main loop.\n\n";
  o << "Other candidates by current state:\n";
  if (s.cave_flag) o << "- (cave handler - FUN_2759_* family)\n";
  if (s.secret_flag) o << "- (secret-area handler - TBD)\n";
  o << "- `FUN_2A04_0003` (Objects_Update - entity dispatcher)\n";
  o << "- `FUN_27f7_093d` (Monster_SharedStateMachine)\n\n";

  // A boss report gets the entity table header with no rows.
  entity_rows(o, in.is_boss ? std::vector<const core::Entity*>{} : entities);

  o << "\n## Related findings\n\n(link any related notes or issues)\n\n";
  o << "## Resolution\n\n| Field | Value |\n|-------|-------|\n";
  o << "| Status | `open` |\n| Investigated by | (TBD) |\n| Root cause | (TBD) |\n";
  o << "| Fix commit | (TBD) |\n| Finding doc | (TBD) |\n";
  return o.str();
}

// The `error_code` overload keeps `is_regular_file` from throwing; a file that cannot be checked
// counts as absent.
ReportShots shots_in_folder(const std::filesystem::path& folder) {
  std::error_code ec;
  const auto there = [&](const char* name) { return std::filesystem::is_regular_file(folder / name, ec); };
  return {there("screenshot_presented.png"), there("screenshot_collision.png"), there("screenshot_entities.png")};
}

std::string write_report_md(const std::filesystem::path& file, const BugReportInput& in,
                            const std::vector<const core::Entity*>& entities, const std::string& when) {
  // Screenshots are looked up in the Markdown file's own folder, so they must be written before
  // this call for their links to appear.
  const std::string text = report_md_text(in, entities, when, shots_in_folder(file.parent_path()));
  std::string problem;
  // Returns an empty string on success, or the problem text that `replace_file` filled in.
  if (core::replace_file(file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, problem)) {
    return {};
  }
  return problem;
}

}  // namespace vardoke::presentation
