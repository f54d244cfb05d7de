/*
 * Builds the ordered search lists for MT-32 / CM-32L ROM folders and for SoundFonts, and the
 * helpers that probe them. A caller lists a ROM folder once with list_file_names, then matches
 * each ROM name against that listing without regard to case. SoundFonts are found by trying whole
 * paths with a readability check: an explicit choice first, then the per-user folder, then the
 * fixed folders by name rank. The only state kept between calls is the static list of file names.
 */
#include "presentation/audio/synth_discovery.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/ascii_case.h"
#include "core/file_read.h"

namespace vardoke::presentation {
namespace {

constexpr Mt32RomPair kCm32l = {"CM32L_CONTROL.ROM", "CM32L_PCM.ROM", "CM-32L"};
constexpr Mt32RomPair kMt32 = {"MT32_CONTROL.ROM", "MT32_PCM.ROM", "MT-32"};

void add_once(std::vector<std::string>& list, const std::string& folder) {
  // Folders keep the order of their first appearance. An unset (empty) folder or a repeated one is
  // skipped, so a rom_dir equal to the environment's ROM folder is searched only once.
  if (folder.empty() || std::find(list.begin(), list.end(), folder) != list.end()) return;
  list.push_back(folder);
}

}  // namespace

std::vector<Mt32RomPair> mt32_rom_pairs(const std::string& mt32_model) {
  if (mt32_model == "cm32l") return {kCm32l};
  if (mt32_model == "mt32") return {kMt32};
  // Any other model string, the empty one included, gets both pairs with CM-32L first.
  return {kCm32l, kMt32};
}

std::vector<std::string> mt32_rom_dirs(const std::string& rom_dir, const AudioEnvironment& env) {
  std::vector<std::string> dirs;
  add_once(dirs, rom_dir);
  if (env.mt32_roms) add_once(dirs, *env.mt32_roms);
  if (env.local_app_data) add_once(dirs, *env.local_app_data + "\\vardoke\\mt32-roms");
  if (env.home) {
    add_once(dirs, *env.home + "/.config/vardoke/mt32-roms");
    add_once(dirs, *env.home + "/mt32-roms");
  }
  if (!env.program_folder.empty()) add_once(dirs, env.program_folder + "/mt32-roms");
  return dirs;
}

std::vector<std::string> soundfont_dirs(const AudioEnvironment& env) {
  std::vector<std::string> dirs;
  if (!env.program_folder.empty()) dirs.push_back(env.program_folder + "/soundfonts");
  if (env.local_app_data) dirs.push_back(*env.local_app_data + "\\vardoke\\soundfonts");
  // The system folders are always appended; a folder that does not exist simply fails the
  // readability check later.
  for (const char* d : {"/usr/share/sounds/sf2", "/usr/share/soundfonts", "/usr/share/scummvm"}) dirs.emplace_back(d);
  return dirs;
}

const std::vector<std::string>& soundfont_names() {
  static const std::vector<std::string> names = {"Roland_SC-55.sf2", "GeneralUser-GS.sf2", "GeneralUser GS.sf2",
                                                 "FluidR3_GM.sf2", "default-GM.sf2"};
  return names;
}

std::vector<std::string> list_file_names(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code overloads keep a missing or unreadable folder from throwing: a failed open
  // gives an empty list.
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return names;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    // An error while advancing ends the listing with the names gathered so far.
    if (ec) break;
    // symlink_status: a link is left out even when it points at a file.
    const auto status = it->symlink_status(ec);
    if (ec || !std::filesystem::is_regular_file(status)) continue;
    names.push_back(it->path().filename().string());
  }
  return names;
}

std::string find_name_ci(const std::vector<std::string>& listing, const char* name) {
  for (const std::string& entry : listing) {
    // Returns the entry's own spelling, so the file is opened by its name on disk. When two
    // entries differ only in case, the first listed wins.
    if (core::equal_ignoring_ascii_case(entry, name)) return entry;
  }
  return {};
}

bool rom_pair_present(const std::vector<std::string>& listing, const char* control, const char* pcm) {
  return !find_name_ci(listing, control).empty() && !find_name_ci(listing, pcm).empty();
}

bool file_readable(const std::string& path) { return core::check_bounded_file(path, core::kSoundFontLimit).empty(); }

std::string find_file_in_dirs(const std::string& preferred, const std::vector<std::string>& folders,
                              const std::vector<std::string>& names, bool (*readable)(const std::string&)) {
  if (!preferred.empty()) {
    for (const std::string& name : names) {
      const std::string path = preferred + "/" + name;
      if (readable(path)) return path;
    }
  }
  // Name-major order: with names {A, B} and folders {X, Y}, the paths tried are X/A, Y/A, X/B,
  // Y/B.
  for (const std::string& name : names) {
    for (const std::string& folder : folders) {
      const std::string path = folder + "/" + name;
      if (readable(path)) return path;
    }
  }
  return {};
}

std::string find_soundfont(const std::string& configured, const AudioEnvironment& env) {
  // At most two candidates, in order: the configured path, then the environment's SoundFont. A
  // null pointer stands for an unset environment value.
  for (const std::string* chosen : {&configured, env.soundfont ? &*env.soundfont : nullptr}) {
    if (chosen == nullptr || chosen->empty()) continue;
    const std::string problem = core::check_bounded_file(*chosen, core::kSoundFontLimit);
    if (problem.empty()) return *chosen;
    // A refused candidate is reported and the next one is tried; an empty one is passed over
    // silently.
    std::fprintf(stderr, "audio: SoundFont not used: %s\n", problem.c_str());
  }
  // Without HOME there is no preferred folder, and find_file_in_dirs skips that stage.
  const std::string preferred = env.home ? *env.home + "/.config/vardoke/soundfonts" : std::string();
  return find_file_in_dirs(preferred, soundfont_dirs(env), soundfont_names(), file_readable);
}

}  // namespace vardoke::presentation
