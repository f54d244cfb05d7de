// The in-process synthesizers: the MT-32 loading path on a stand-in library, FluidSynth with the
// system's SoundFont (one synthesizer shared by the tests: it takes seconds to load).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "audio_test_support.h"
#include "core/ascii_case.h"
#include "presentation/audio/fluid_synth.h"
#include "presentation/audio/mdi_to_smf.h"
#include "presentation/audio/mt32_synth.h"
#include "presentation/audio/song_tables.h"
#include "presentation/audio/synth_discovery.h"
#include "support/game_songs.h"
#include "support/mdi_writer.h"

namespace vardoke::presentation {
namespace {

using audio_test::DiskDriver;
using testkit::TempDir;

const std::vector<std::string> kStandIn = {"libmt32emu_missing.so.2", MT32_STANDIN};

class Mt32 : public testing::Test {
 protected:
  std::unique_ptr<PcmMidiSynth> make(const std::string& rom_dir, const std::string& model, std::string* out = nullptr) {
    testing::internal::CaptureStdout();
    auto synth = make_mt32_synth(rom_dir, 32000, model, AudioEnvironment{}, kStandIn);
    const std::string printed = testing::internal::GetCapturedStdout();
    if (out) *out = printed;
    return synth;
  }
  TempDir dir;
};

TEST_F(Mt32, FindsRomsWhateverTheirCaseAndPlays) {
  dir.write("roms/cm32l_control.rom", "control");
  dir.write("roms/CM32L_Pcm.ROM", "pcm");
  const std::string folder = (dir.path() / "roms").string();
  std::string printed;
  auto synth = make(folder, "auto", &printed);
  ASSERT_NE(synth, nullptr);
  EXPECT_EQ(printed, "mt32: CM-32L (cm32l_control.rom + CM32L_Pcm.ROM) from " + folder + "\n");
  std::vector<std::int16_t> out(200);
  synth->send(0x90, 60, 100);
  synth->render(100, out.data());
  EXPECT_EQ(std::abs(out[0]), 8000);
  synth->send(0x80, 60, 0);
  synth->render(100, out.data());
  EXPECT_EQ(out[0], 0);
}

TEST_F(Mt32, TheModelAndTheFolderOrderChooseThePair) {
  dir.write("a/MT32_CONTROL.ROM", "control");
  dir.write("a/MT32_PCM.ROM", "pcm");
  dir.write("a/CM32L_CONTROL.ROM", "control");
  dir.write("a/CM32L_PCM.ROM", "pcm");
  const std::string a = (dir.path() / "a").string();
  std::string printed;
  ASSERT_NE(make(a, "auto", &printed), nullptr);
  EXPECT_EQ(printed.substr(0, 13), "mt32: CM-32L ");
  ASSERT_NE(make(a, "mt32", &printed), nullptr);
  EXPECT_EQ(printed.substr(0, 12), "mt32: MT-32 ");
  // An MT-32 pair in an earlier folder wins over a CM-32L pair in a later one.
  dir.write("b/MT32_CONTROL.ROM", "control");
  dir.write("b/MT32_PCM.ROM", "pcm");
  dir.write("c/CM32L_CONTROL.ROM", "control");
  dir.write("c/CM32L_PCM.ROM", "pcm");
  AudioEnvironment env;
  env.mt32_roms = (dir.path() / "c").string();
  testing::internal::CaptureStdout();
  EXPECT_NE(make_mt32_synth((dir.path() / "b").string(), 32000, "auto", env, kStandIn), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout().substr(0, 12), "mt32: MT-32 ");
}

TEST_F(Mt32, NoLibraryNoRomsOrBadRomsGiveNoSynthesizer) {
  dir.write("bad/CM32L_CONTROL.ROM", "garbage");
  dir.write("bad/CM32L_PCM.ROM", "pcm");
  EXPECT_EQ(make((dir.path() / "bad").string(), "auto"), nullptr);
  EXPECT_EQ(make((dir.path() / "none").string(), "auto"), nullptr);
  EXPECT_FALSE(mt32_library_loads({"libmt32emu_missing.so.2"}));
  EXPECT_TRUE(mt32_library_loads(kStandIn));
  dir.write("ok/CM32L_CONTROL.ROM", "control");
  dir.write("ok/CM32L_PCM.ROM", "pcm");
  EXPECT_EQ(make_mt32_synth((dir.path() / "ok").string(), 32000, "auto", AudioEnvironment{}, {"libc.so.6"}), nullptr);
}

// The system's SoundFont, found as the program finds it; the tests skip without it (and fail in CI).
const std::string& system_soundfont() {
  static const std::string path =
      find_soundfont("", read_audio_environment([](const char* name) -> const char* { return std::getenv(name); }));
  return path;
}

#define REQUIRE_SOUNDFONT()                                                          \
  do {                                                                               \
    if (system_soundfont().empty()) {                                                \
      if (std::getenv("CI") != nullptr) FAIL() << "no SoundFont installed";          \
      GTEST_SKIP() << "no SoundFont installed (fluid-soundfont-gm)";                 \
    }                                                                                \
  } while (false)

// One FluidSynth for every test of this program, lent to each audio system through a proxy.
PcmMidiSynth& shared_fluid() {
  static const std::unique_ptr<PcmMidiSynth> synth = make_fluid_synth(system_soundfont(), 48000);
  return *synth;
}

class Lent : public PcmMidiSynth {
 public:
  void send(std::uint8_t s, std::uint8_t d1, std::uint8_t d2) override { shared_fluid().send(s, d1, d2); }
  void render(int frames, std::int16_t* out) override { shared_fluid().render(frames, out); }
};

AudioBackends lent_fluid() {
  AudioBackends b;
  b.find_soundfont = [](const std::string&, const AudioEnvironment&) { return system_soundfont(); };
  b.make_fluid = [](const std::string&, int) -> std::unique_ptr<PcmMidiSynth> { return std::make_unique<Lent>(); };
  return b;
}

// Part of the test below: one process loads the SoundFont once.
void songs_render_offline() {
  AudioConfig c;
  c.offline = true;
  c.music_device = "gm";
  testing::internal::CaptureStdout();
  SdlAudio audio(c, lent_fluid());
  testing::internal::GetCapturedStdout();
  testkit::MdiTrackWriter w;
  w.program(0, 0).note_on(0, 60, 110).at(96).note_off(0, 60).pitch_bend(0, 8192);
  const auto samples = audio.render_offline(testkit::write_mdi(96, {w.bytes()}), 9600);
  ASSERT_EQ(samples.size(), 2u * 9600u);
  int peak = 0;
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 300);
  EXPECT_TRUE(audio.render_offline({1, 2, 3}, 100).empty());
}

TEST(FluidSynth, GmEffectsAreBroughtToTheirPeakAndSongsRenderOffline) {
  REQUIRE_SOUNDFONT();
  {
    TempDir dir;
    DiskDriver disk((dir.path() / "device.raw").string());
    AudioConfig c;
    c.music_device = "gm-builtin";
    c.audio_buffer = 1024;
    testing::internal::CaptureStdout();
    SdlAudio audio(c, lent_fluid());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "gm-builtin: soundfont = " + system_soundfont() + "\n");
    EXPECT_EQ(audio.backend_name, "gm-builtin");
    ASSERT_TRUE(audio_test::wait_for_synth_load(audio));  // it loads beside the caller, with its effects
    ASSERT_TRUE(audio.synth_sfx);
    ASSERT_EQ(audio.sfx_bank.size(), 4u);
    for (const auto& [name, samples] : audio.sfx_bank) {
      int peak = 0;
      for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
      EXPECT_GE(peak, 20000) << name;
    }
    EXPECT_EQ(audio.sfx_bank.at("SFX_WAIT_AND_PLAY").size(), 48u * 500u);
  }
  // The device above is closed: the shared synthesizer is no longer played by its mixer.
  songs_render_offline();
}

double rms_dbfs(const std::vector<std::int16_t>& samples) {
  double sum = 0;
  for (const std::int16_t s : samples) sum += static_cast<double>(s) * s;
  const double rms = std::sqrt(sum / static_cast<double>(std::max<std::size_t>(samples.size(), 1))) / 32768.0;
  return 20.0 * std::log10(std::max(rms, 1e-9));
}

// The same song through the AdLib player and through the SoundFont sits at about the same loudness:
// a player who switches the music device keeps the balance with the effects. The first level's song
// within 3 dB, and half of the songs or more; the rest differ by the instruments the General MIDI
// programs give them, which no one gain evens out.
TEST(FluidSynth, SongsPlayAboutAsLoudAsOnTheAdLib) {
  REQUIRE_SOUNDFONT();
  AudioConfig opl_config;
  opl_config.offline = true;
  opl_config.music_device = "opl";
  SdlAudio adlib(opl_config);
  AudioConfig gm_config = opl_config;
  gm_config.music_device = "gm";
  testing::internal::CaptureStdout();
  SdlAudio gm(gm_config, lent_fluid());
  testing::internal::GetCapturedStdout();
  constexpr int kFrames = 48000 * 4;
  int within = 0;
  const std::vector<testkit::SongScore> scores = testkit::game_song_scores();
  for (const testkit::SongScore& score : scores) {
    const std::vector<std::uint8_t> mdi = testkit::write_song(score);
    const int id = song_id_for(core::ascii_lower(score.name));
    const double fm = rms_dbfs(adlib.render_offline(mdi, kFrames));
    const double sf = rms_dbfs(gm.render_offline(mdi_to_smf(mdi, id, true), kFrames));
    std::printf("%-10s AdLib %6.1f dBFS  SoundFont %6.1f dBFS\n", score.name.c_str(), fm, sf);
    if (score.name == "FVL1.MDI") {
      EXPECT_NEAR(sf, fm, 3.0) << score.name;
    }
    within += std::abs(sf - fm) <= 3.0 ? 1 : 0;
  }
  EXPECT_GE(2 * within, static_cast<int>(scores.size()));
}

// An offline render is the song alone: a note an earlier render left sounding is cut before it.
TEST(FluidSynth, AnOfflineRenderStartsFromSilence) {
  REQUIRE_SOUNDFONT();
  AudioConfig c;
  c.offline = true;
  c.music_device = "gm";
  testing::internal::CaptureStdout();
  SdlAudio audio(c, lent_fluid());
  testing::internal::GetCapturedStdout();
  const auto peak_of = [](const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
  };
  testkit::MdiTrackWriter held;  // never released
  held.program(0, 0).note_on(0, 60, 110).at(96).pitch_bend(0, 8192);
  const int held_peak = peak_of(audio.render_offline(testkit::write_mdi(96, {held.bytes()}), 9600));
  ASSERT_GT(held_peak, 300);
  testkit::MdiTrackWriter quiet;
  quiet.program(0, 0).at(96).pitch_bend(0, 8192);
  const std::vector<std::int16_t> after = audio.render_offline(testkit::write_mdi(96, {quiet.bytes()}), 9600);
  ASSERT_EQ(after.size(), 2u * 9600u);
  // What is left is the reverb's tail (about a tenth of the note; the note itself would be most of it).
  EXPECT_LT(peak_of(after), held_peak / 4) << held_peak;
}

TEST(FluidSynth, ABadSoundFontMakesNoSynthesizer) {
  TempDir dir;
  EXPECT_EQ(make_fluid_synth(dir.write("bad.sf2", "RIFF").string(), 48000), nullptr);
}

}  // namespace
}  // namespace vardoke::presentation
