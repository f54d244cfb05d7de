// The session's audio system plays the volumes the player left in the menus from its first sound, and
// names the archive and member of an effect recording that does not read.
#include <gtest/gtest.h>

#include "formats/archive_set.h"
#include "presentation/audio/sdl_audio.h"
#include "presentation/platform/session_audio.h"
#include "support/cur_writer.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

TEST(SessionAudio, SavedVolumesReplaceTheModesDefaults) {
  struct Case {
    const char* name;
    bool enhanced;
    int music_volume, sfx_volume;
    float music_gain, sfx_gain;
  } cases[] = {
      {"classic defaults", false, -1, -1, 1.0f, 1.0f},
      {"enhanced defaults", true, -1, -1, 0.6f, 1.0f},
      {"both saved", true, 30, 55, 0.3f, 0.55f},
      {"music only", false, 0, -1, 0.0f, 1.0f},
      {"effects only", true, -1, 100, 0.6f, 1.0f},
  };
  const formats::ArchiveSet archives;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameOptions options;
    options.enhanced = c.enhanced;
    // With both devices set to "none" the system is still created, and its gains can be read.
    options.music_device = "none";
    options.sfx_backend = "none";
    options.music_volume = c.music_volume;
    options.sfx_volume = c.sfx_volume;
    const auto audio = open_session_audio(options, archives, AudioEnvironment{});
    ASSERT_NE(audio, nullptr);
    EXPECT_FLOAT_EQ(audio->gains().music, c.music_gain);
    EXPECT_FLOAT_EQ(audio->gains().sfx, c.sfx_gain);
  }
}

// The game's archives with one effect recording replaced by junk.
formats::ArchiveSet archives_with_junk(const testkit::TempDir& dir, const std::string& member, std::string& holder) {
  // Every archive is written to the folder, changed or not, and the set is then reopened from
  // there.
  for (auto archive : testkit::synthetic_archives()) {
    for (auto& m : archive.members) {
      if (m.name != member) continue;
      // The member becomes 64 bytes of 0x41, and holder records the file name of the archive that
      // held it; holder stays empty if no archive has the member.
      m.data.assign(64, 0x41);
      m.raw.reset();
      holder = archive.file_name;
    }
    dir.write(archive.file_name, testkit::write_cur_archive(archive.members));
  }
  return formats::open_archive_set(dir.path());
}

TEST(SessionAudio, ADamagedEffectRecordingIsNamedWithItsArchive) {
  // Two effect recordings, each damaged in a test of its own.
  for (const char* member : {"MASSUE2.VOC", "BONUS.VOC"}) {
    SCOPED_TRACE(member);
    testkit::TempDir dir;
    std::string holder;
    const formats::ArchiveSet archives = archives_with_junk(dir, member, holder);
    ASSERT_FALSE(holder.empty());
    GameOptions options;
    options.music_device = "none";
    options.sfx_backend = "none";
    ::testing::internal::CaptureStderr();
    // A bad recording does not stop the audio from opening; it is only reported on stderr, which
    // is why that output is captured here.
    const auto audio = open_session_audio(options, archives, AudioEnvironment{});
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(audio, nullptr);
    // The line reads: archive path, member name, then the decoder's reason.
    EXPECT_NE(err.find("audio: SFX bank not loaded (" + (dir.path() / holder).string() + ": " + member +
                       ": voc: bad signature)\n"),
              std::string::npos)
        << err;
  }
}

TEST(SessionAudio, TheEffectBankLineShowsTheMemberEscaped) {
  const formats::ArchiveSet none;
  // When no archive holds the member, only the reason is shown.
  EXPECT_EQ(sfx_bank_failure_line(none, "BONUS.VOC", "voc: file too small"),
            "audio: SFX bank not loaded (voc: file too small)\n");
  formats::ArchiveSet set;
  set.files = {"/g/FILESB.CUR"};
  // The member maps to file index 0, whose path comes first in the line; its escape byte is
  // printed as the four characters \x1B.
  set.member_files.emplace("B\x1b[2J.VOC", 0);
  EXPECT_EQ(sfx_bank_failure_line(set, "B\x1b[2J.VOC", "voc: bad signature"),
            "audio: SFX bank not loaded (/g/FILESB.CUR: B\\x1B[2J.VOC: voc: bad signature)\n");
}

}  // namespace
}  // namespace vardoke::presentation
