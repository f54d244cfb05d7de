/*
 * Names, parses and places bug-report folders. It expands "~", picks the chosen and fallback
 * parents, names work folders with the process id, finds a free visible name, estimates the disk
 * space a report takes, and at start finishes or removes work folders that killed runs left
 * behind.
 */
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "core/file_write.h"
#include "presentation/menu/report/bug_report.h"

namespace vardoke::presentation {

namespace fs = std::filesystem;

namespace {

bool digits(std::string_view text, std::size_t count) {
  if (text.size() != count) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// An optional minus and 1 to 9 digits.
bool whole_number(std::string_view text) {
  // A lone "-" is rejected, and a limit of nine digits keeps stol within long.
  if (text.starts_with('-')) text.remove_prefix(1);
  return !text.empty() && text.size() <= 9 && digits(text, text.size());
}

// A report's name as the writer makes it: "YYYY-MM-DD_HHMMSS_L<level>_S<screen>".
bool is_report_name(std::string_view name) {
  // Fixed offsets: four digits, '-', two digits, '-', two digits, '_', six digits, then "_L". The
  // length check keeps name[10] in range.
  if (name.size() < 22 || !digits(name.substr(0, 4), 4) || name[4] != '-' || !digits(name.substr(5, 2), 2) ||
      name[7] != '-' || !digits(name.substr(8, 2), 2) || name[10] != '_' || !digits(name.substr(11, 6), 6) ||
      name.substr(17, 2) != "_L") {
    return false;
  }
  const std::string_view rest = name.substr(19);
  // Level and screen may be negative, as in "_L-1_S0". The first "_S" splits them.
  const std::size_t screen = rest.find("_S");
  return screen != std::string_view::npos && whole_number(rest.substr(0, screen)) &&
         whole_number(rest.substr(screen + 2));
}

struct PartialName {
  std::string name;
  std::optional<long> pid;  // none in the names of earlier versions, ".NAME.partial"
};

std::optional<PartialName> parse_partial_name(std::string_view folder) {
  if (!folder.starts_with('.') || !folder.ends_with(".partial")) return std::nullopt;
  // Drops the leading dot and the eight characters of ".partial", so ".NAME.123.partial" leaves
  // "NAME.123". Report names hold no dot, so a last dot marks a pid.
  std::string_view middle = folder.substr(1, folder.size() - 1 - 8);
  PartialName out;
  const std::size_t dot = middle.rfind('.');
  if (dot != std::string_view::npos) {
    const std::string_view pid = middle.substr(dot + 1);
    if (!whole_number(pid) || pid.starts_with('-')) return std::nullopt;
    out.pid = std::stol(std::string(pid));
    middle = middle.substr(0, dot);
  }
  if (!is_report_name(middle)) return std::nullopt;
  out.name = std::string(middle);
  return out;
}

bool is_real_file(const fs::path& path) {
  std::error_code ec;
  // symlink_status makes a link to a file fail the test.
  return fs::is_regular_file(fs::symlink_status(path, ec));
}

}  // namespace

std::string home_folder(const core::EnvLookup& lookup) {
  const std::string home = core::env_value(lookup, "HOME").value_or("");
  return home.empty() ? core::env_value(lookup, "USERPROFILE").value_or("") : home;
}

std::string expand_home_path(const std::string& path, const core::EnvLookup& lookup) {
  if (path.empty() || path[0] != '~') return path;
  // "~user/x" stays as it is, while "~" and "~/x" become home and home + "/x".
  if (path.size() > 1 && path[1] != '/' && path[1] != '\\') return path;
  const std::string home = home_folder(lookup);
  if (home.empty()) return path;
  return home + path.substr(1);
}

BugReportFolders bug_report_folders(const core::EnvLookup& lookup, const std::string& setting) {
  const auto text = [&lookup](const char* name) { return core::env_value(lookup, name).value_or(""); };
  const std::string home = home_folder(lookup);
  BugReportFolders folders;
  if (const std::string chosen = text("VARDOKE_BUG_DIR"); !chosen.empty()) {
    folders.chosen = expand_home_path(chosen, lookup);
  } else if (!setting.empty()) {
    folders.chosen = expand_home_path(setting, lookup);
  } else if (!home.empty()) {
    folders.chosen = fs::path(home) / "vardoke" / "bug_reports";
  } else {
    folders.chosen = "bug_reports";
  }
  std::string base = text("XDG_CONFIG_HOME");
  if (base.empty()) {
    // The raw HOME is read here rather than home_folder, so USERPROFILE is not used. With no HOME
    // the base is "./.config".
    const char* home_only = lookup("HOME");
    base = std::string(home_only != nullptr ? home_only : ".") + "/.config";
  }
  folders.fallback = fs::path(base) / "vardoke" / "bug_reports";
  return folders;
}

std::string partial_report_name(const std::string& name) {
  // The pid keeps apart the work folders of two processes writing the same name.
  return "." + name + "." + std::to_string(::getpid()) + ".partial";
}

fs::path free_report_folder(const fs::path& base, const std::string& name) {
  std::error_code ec;
  fs::path target = base / name;
  // If NAME and NAME-2 are taken, the result is NAME-3. Past NAME-999, the last name tried is
  // returned even if it is taken.
  for (int n = 2; fs::exists(fs::symlink_status(target, ec)) && n < 1000; ++n) {
    target = base / (name + "-" + std::to_string(n));
  }
  return target;
}

std::uint64_t report_bytes_needed(const std::vector<std::uint64_t>& file_sizes, std::uint64_t block) {
  if (block == 0) block = 4096;
  std::uint64_t need = block;
  // With block 4096 and sizes 5000 and 100, the result is 4096 + 8192 + 4096 = 16384.
  for (const std::uint64_t size : file_sizes) need += (size / block + (size % block != 0 ? 1 : 0)) * block;
  return need;
}

std::vector<fs::path> finish_stale_reports(const fs::path& base) {
  std::vector<fs::path> shown;
  std::vector<std::pair<fs::path, PartialName>> stale;
  std::error_code ec;
  // Entries are gathered first and moved afterwards, so renames and removals never change the
  // directory during iteration.
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& folder = it->path();
    std::optional<PartialName> parsed = parse_partial_name(folder.filename().string());
    std::error_code status_ec;
    if (!parsed || !fs::is_directory(fs::symlink_status(folder, status_ec))) continue;
    // A name with no pid is always treated as stale.
    if (parsed->pid && core::write_may_be_under_way(*parsed->pid, folder)) continue;
    stale.emplace_back(folder, std::move(*parsed));
  }
  for (const auto& [folder, parsed] : stale) {
    std::error_code move_ec;
    // A folder counts as complete only when report.md and screenshot.png are both real files;
    // anything less is removed.
    if (!is_real_file(folder / "report.md") || !is_real_file(folder / "screenshot.png")) {
      fs::remove_all(folder, move_ec);
      continue;
    }
    const fs::path target = free_report_folder(base, parsed.name);
    fs::rename(folder, target, move_ec);
    if (move_ec) continue;  // complete: it stays for a later start rather than being lost
    std::printf("bug report kept from an earlier run: %s\n", target.string().c_str());
    shown.push_back(target);
  }
  if (!shown.empty()) std::fflush(stdout);
  return shown;
}

}  // namespace vardoke::presentation
