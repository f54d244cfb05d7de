#pragma once
// Where the in-process synthesizers find their data: the folders searched for MT-32 / CM-32L ROM
// images (matched without regard to letter case) and for SoundFonts (by preferred file name).
#include <string>
#include <vector>

#include "presentation/audio/audio_config.h"

namespace vardoke::presentation {

struct Mt32RomPair {
  const char* control;
  const char* pcm;
  const char* label;
};

// The ROM pairs in the order mt32_model asks for them: "cm32l" or "mt32" alone, otherwise both,
// CM-32L first.
std::vector<Mt32RomPair> mt32_rom_pairs(const std::string& mt32_model);

// Folders searched for ROMs, in order, each once: rom_dir, VARDOKE_MT32_ROMS, the LOCALAPPDATA and
// HOME folders, "mt32-roms" in the program's folder. The working folder is never searched: what a
// run finds must not depend on where it was started.
std::vector<std::string> mt32_rom_dirs(const std::string& rom_dir, const AudioEnvironment& env);
// Folders searched for SoundFonts, in order: "soundfonts" in the program's folder, the LOCALAPPDATA
// folder, the system's SoundFont folders.
std::vector<std::string> soundfont_dirs(const AudioEnvironment& env);
// SoundFont file names, most preferred first.
const std::vector<std::string>& soundfont_names();

// The plain files directly in the folder (no folders or links), in the order the system lists them;
// empty when the folder cannot be read.
std::vector<std::string> list_file_names(const std::string& folder);
// The first listed name equal to `name` when ASCII letters are compared without case, or "".
std::string find_name_ci(const std::vector<std::string>& listing, const char* name);
bool rom_pair_present(const std::vector<std::string>& listing, const char* control, const char* pcm);

// A regular file (links followed) within the SoundFont limit: never a pipe, whose open would block.
bool file_readable(const std::string& path);
// preferred/name for each name when preferred is given, then each name in every folder: a name's
// rank wins over a folder's. "" when none is readable.
std::string find_file_in_dirs(const std::string& preferred, const std::vector<std::string>& folders,
                              const std::vector<std::string>& names, bool (*readable)(const std::string&));
// The configured SoundFont when readable, else VARDOKE_SOUNDFONT when readable, else the search. A
// configured file that is refused is named in one "audio:" line.
std::string find_soundfont(const std::string& configured, const AudioEnvironment& env);

}  // namespace vardoke::presentation
