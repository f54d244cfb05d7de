// Independent check with libadplug's MDI player: for every song of the synthetic game the song length
// and the note onsets it reports (from its register writes) must agree with our AdLib music player's.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "music_onsets.h"
#include "presentation/audio/opl_music_player.h"
#include "support/external_tool.h"
#include "support/game_songs.h"
#include "support/temp_dir.h"

#if VARDOKE_HAVE_ADPLUG
#include <adplug/fprovide.h>
#include <adplug/mdi.h>
#include <adplug/opl.h>
#endif

namespace vardoke::presentation {
namespace {

// Our player's sample rate, used to turn its frame counts into seconds.
constexpr int kRate = 44100;

struct TimedOnset {
  int channel;
  double seconds;
};

// Onsets more than 1 ms apart sort by time, and closer ones by channel, so both lists come out in
// the same order despite tiny timing differences.
void sort_onsets(std::vector<TimedOnset>& v) {
  std::stable_sort(v.begin(), v.end(), [](const TimedOnset& a, const TimedOnset& b) {
    return std::abs(a.seconds - b.seconds) > 1e-3 ? a.seconds < b.seconds : a.channel < b.channel;
  });
}

#if VARDOKE_HAVE_ADPLUG
// Records key-on edges: melodic voices in registers 0xB0..0xB5, drums in register 0xBD.
class OnsetOpl : public Copl {
 public:
  // Counts only rising key-on edges: bit 0x20 set now and clear in the last value written. reg is
  // masked to 0..255 so it can index the register copy.
  void write(int reg, int val) override {
    reg &= 0xFF;
    if (reg >= 0xB0 && reg <= 0xB5 && (val & 0x20) && !(regs_[static_cast<std::size_t>(reg)] & 0x20)) {
      onsets.push_back({reg - 0xB0, now});
    }
    if (reg == 0xBD) {
      // Each rhythm bit that turns on is one onset, with 0x10 to 0x01 mapped to channels 6 to 10.
      static constexpr std::array<int, 5> kBits = {0x10, 0x08, 0x04, 0x02, 0x01};  // channels 6..10
      for (std::size_t i = 0; i < kBits.size(); ++i) {
        if ((val & kBits[i]) && !(regs_[0xBD] & kBits[i])) onsets.push_back({6 + static_cast<int>(i), now});
      }
    }
    // The new value is stored after the checks, so the next write compares against this one.
    regs_[static_cast<std::size_t>(reg)] = val;
  }
  void init() override {}

  // Set by the test before each update, so each onset is stamped with the time of the update that
  // wrote it.
  double now = 0;
  std::vector<TimedOnset> onsets;

 private:
  std::array<int, 256> regs_{};
};
#endif

TEST(AdplugMdiCheck, SongLengthsAndOnsetsAgree) {
#if !VARDOKE_HAVE_ADPLUG
  VARDOKE_REQUIRE_TOOL(false, "libadplug not found (Debian package libadplug-dev)");
#else
  testkit::TempDir dir;
  for (const testkit::SongScore& score : testkit::game_song_scores()) {
    SCOPED_TRACE(score.name);
    const std::vector<std::uint8_t> mdi = testkit::write_song(score);
    // The library picks its loader by the file extension.
    const auto path = dir.write("song.mdi", mdi);

    OnsetOpl opl;
    CmdiPlayer reference(&opl);
    ASSERT_TRUE(reference.load(path.string(), CProvider_Filesystem()));
    double seconds = 0;
    // The reference advances 1/getrefresh seconds per update until update returns false, capped at
    // a million updates. Its length is the time set for that final update.
    for (int update = 0; update < 1000000; ++update) {
      opl.now = seconds;
      if (!reference.update()) break;
      seconds += 1.0 / reference.getrefresh();
    }
    const double reference_length = opl.now;
    std::vector<TimedOnset> theirs = opl.onsets;

    OplMusicPlayer player(kRate);
    ASSERT_TRUE(player.load(mdi));
    // Ours plays one second past the reference length, so its ending falls inside the rendered
    // span.
    const auto played = music_test::play_frames(player, static_cast<std::int64_t>((reference_length + 1) * kRate));
    const double length = static_cast<double>(played.ending_frame) / kRate;
    std::vector<TimedOnset> ours;
    for (const auto& o : played.onsets) ours.push_back({o.channel, static_cast<double>(o.frame) / kRate});

    // Two sample frames plus 0.1 ms.
    constexpr double kTolerance = 2.0 / kRate + 1e-4;
    EXPECT_NEAR(length, reference_length, kTolerance);
    sort_onsets(theirs);
    sort_onsets(ours);
    // Both players must report the same number of onsets, and that number must equal the score's
    // notes.
    ASSERT_EQ(ours.size(), theirs.size());
    ASSERT_EQ(ours.size(), score.notes.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
      EXPECT_EQ(ours[i].channel, theirs[i].channel) << i;
      EXPECT_NEAR(ours[i].seconds, theirs[i].seconds, kTolerance) << i;
    }
  }
#endif
}

}  // namespace
}  // namespace vardoke::presentation
