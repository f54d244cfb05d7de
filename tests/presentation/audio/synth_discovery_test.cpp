// Where the synthesizers' ROMs and SoundFonts are found, on temporary folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "presentation/audio/audio_config.h"
#include "presentation/audio/synth_discovery.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

using testkit::TempDir;

TEST(Mt32RomDirs, ListsEachFolderOnceInOrderAndSkipsUnsetVariables) {
  AudioEnvironment env;
  env.mt32_roms = "/roms";
  env.home = "/home/p";
  env.program_folder = "/opt/vardoke";
  // The explicit folder and the MT-32 ROM variable are both /roms, yet it is listed once, followed
  // by the two folders under home and then the program folder.
  EXPECT_EQ(mt32_rom_dirs("/roms", env), (std::vector<std::string>{"/roms", "/home/p/.config/vardoke/mt32-roms",
                                                                   "/home/p/mt32-roms", "/opt/vardoke/mt32-roms"}));
  env.local_app_data = "C:\\Users\\p\\AppData\\Local";
  // With local_app_data set, its vardoke\mt32-roms folder comes second, after the variable's
  // /roms, joined with backslashes.
  EXPECT_EQ(mt32_rom_dirs("", env)[1], "C:\\Users\\p\\AppData\\Local\\vardoke\\mt32-roms");
  // No folder and no variables give an empty list.
  EXPECT_TRUE(mt32_rom_dirs("", AudioEnvironment{}).empty());
}

// Neither search looks in the working folder: a relative folder is never listed.
TEST(SynthFolders, TheProgramsFolderNotTheWorkingFolder) {
  AudioEnvironment env;
  env.program_folder = "/opt/vardoke";
  // The program folder's soundfonts come first, then the three fixed system folders.
  EXPECT_EQ(soundfont_dirs(env), (std::vector<std::string>{"/opt/vardoke/soundfonts", "/usr/share/sounds/sf2",
                                                            "/usr/share/soundfonts", "/usr/share/scummvm"}));
  env.home = "/home/p";
  env.mt32_roms = "/r";
  // Each folder listed here is absolute, starting with '/'.
  for (const std::string& folder : mt32_rom_dirs("", env)) EXPECT_EQ(folder.front(), '/') << folder;
  // Without a program folder the system folders lead.
  EXPECT_EQ(soundfont_dirs(AudioEnvironment{}).front(), "/usr/share/sounds/sf2");
  // Even with every variable unset the program folder is filled, so it does not come through the
  // lookup.
  EXPECT_FALSE(read_audio_environment([](const char*) -> const char* { return nullptr; }).program_folder.empty());
}

// The audio switches come through the lookup the program hands in, never from the process itself:
// set-but-empty is "", unset is nothing, and the statistics switch counts as set whatever its value.
TEST(ReadAudioEnvironment, TakesEachVariableThroughTheLookup) {
  const std::map<std::string, std::string> table = {
      {"VARDOKE_AUDIO_CAPTURE", "/tmp/all.wav"}, {"VARDOKE_AUDIO_STATS", ""}, {"VARDOKE_SOUNDFONT", ""},
      {"HOME", "/home/p"},
  };
  // Returns a pointer into the table's strings, valid while the table lives; unknown names give
  // nullptr, which reads as unset.
  const AudioEnvironment env = read_audio_environment([&table](const char* name) -> const char* {
    const auto it = table.find(name);
    return it != table.end() ? it->second.c_str() : nullptr;
  });
  EXPECT_EQ(std::optional<std::string>("/tmp/all.wav"), env.audio_capture);
  EXPECT_TRUE(env.audio_stats);
  EXPECT_EQ(std::nullopt, env.mt32_roms);
  EXPECT_EQ(std::optional<std::string>(""), env.soundfont);
  EXPECT_EQ(std::optional<std::string>("/home/p"), env.home);
  EXPECT_EQ(std::nullopt, env.local_app_data);
  EXPECT_FALSE(read_audio_environment([](const char*) -> const char* { return nullptr; }).audio_stats);
}

TEST(Mt32RomPairs, FollowTheModel) {
  const auto labels = [](const std::string& model) {
    std::vector<std::string> out;
    for (const Mt32RomPair& p : mt32_rom_pairs(model)) out.push_back(p.label);
    return out;
  };
  // auto tries CM-32L before MT-32, while each named model lists only its own pair.
  EXPECT_EQ(labels("auto"), (std::vector<std::string>{"CM-32L", "MT-32"}));
  EXPECT_EQ(labels("cm32l"), (std::vector<std::string>{"CM-32L"}));
  EXPECT_EQ(labels("mt32"), (std::vector<std::string>{"MT-32"}));
}

TEST(ListFileNames, KeepsPlainFilesOnlyAndMatchesNamesWithoutCase) {
  TempDir dir;
  dir.write("cm32l_control.rom", "c");
  dir.write("CM32L_Pcm.ROM", "p");
  dir.write("sub/MT32_PCM.ROM", "p");
  // The link is not a plain file and the ROM in sub is not directly in the folder, so both are
  // left out.
  std::filesystem::create_symlink(dir.path() / "cm32l_control.rom", dir.path() / "MT32_CONTROL.ROM");
  auto names = list_file_names(dir.path().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"CM32L_Pcm.ROM", "cm32l_control.rom"}));
  // Matching ignores case but returns the name as stored, and a name that only partly matches
  // gives "".
  EXPECT_EQ(find_name_ci(names, "CM32L_CONTROL.ROM"), "cm32l_control.rom");
  EXPECT_EQ(find_name_ci(names, "CM32L_CONTROL.RO"), "");
  EXPECT_TRUE(rom_pair_present(names, "CM32L_CONTROL.ROM", "CM32L_PCM.ROM"));
  // Both names are required, and the MT-32 control name exists only as the excluded link.
  EXPECT_FALSE(rom_pair_present(names, "MT32_CONTROL.ROM", "MT32_PCM.ROM"));
  EXPECT_TRUE(list_file_names((dir.path() / "none").string()).empty());
}

TEST(FindFileInDirs, PrefersThePreferredFolderThenTheNameOverTheFolder) {
  TempDir dir;
  dir.write("first/b.sf2", "x");
  dir.write("last/a.sf2", "x");
  dir.write("pref/b.sf2", "x");
  const std::vector<std::string> folders = {(dir.path() / "first").string(), (dir.path() / "last").string()};
  const std::vector<std::string> names = {"a.sf2", "b.sf2"};
  // With no preferred folder, a.sf2 wins from the later folder because names are tried before
  // folders.
  EXPECT_EQ(find_file_in_dirs("", folders, names, file_readable), folders[1] + "/a.sf2");
  const std::string pref = (dir.path() / "pref").string();
  // The preferred folder is searched first, and its b.sf2 wins over a.sf2 elsewhere.
  EXPECT_EQ(find_file_in_dirs(pref, folders, names, file_readable), pref + "/b.sf2");
  EXPECT_EQ(find_file_in_dirs("", folders, {"c.sf2"}, file_readable), "");
}

TEST(FindSoundfont, TakesTheSettingThenTheVariableThenTheHomeFolder) {
  TempDir dir;
  // dir.write returns the path of the file it wrote.
  const auto configured = dir.write("mine.sf2", "x").string();
  const auto from_env = dir.write("env.sf2", "x").string();
  const auto in_home = dir.write("home/.config/vardoke/soundfonts/default-GM.sf2", "x").string();
  AudioEnvironment env;
  env.soundfont = from_env;
  env.home = (dir.path() / "home").string();
  EXPECT_EQ(find_soundfont(configured, env), configured);
  // A configured file that does not exist falls through to the variable.
  EXPECT_EQ(find_soundfont((dir.path() / "missing.sf2").string(), env), from_env);
  env.soundfont = (dir.path() / "missing.sf2").string();
  // A missing variable falls through to default-GM.sf2 under the home folder's
  // .config/vardoke/soundfonts.
  EXPECT_EQ(find_soundfont("", env), in_home);
  // Without HOME the preferred folder is skipped; the system folders may still hold one.
  env.home.reset();
  EXPECT_NE(find_soundfont("", env), in_home);
}

}  // namespace
}  // namespace vardoke::presentation
