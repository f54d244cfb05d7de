// The audio system's mixer and operations, without a device and on SDL's disk driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <future>
#include <vector>

#include "audio_test_support.h"
#include "core/pump_chores.h"
#include "formats/archive_set.h"
#include "prepare/exe_tables.h"
#include "prepare/game_archives.h"
#include "prepare/sfx_catalog.h"
#include "presentation/audio/level_music.h"
#include "presentation/audio/sfx_samples.h"
#include "support/mdi_writer.h"
#include "support/synthetic_art.h"
#include "support/synthetic_game.h"

namespace vardoke::presentation {
namespace {

using audio_test::ConstantSynth;
using audio_test::DiskDriver;
using audio_test::offline_config;
using audio_test::wait_for_mixes;
using audio_test::wait_for_synth_load;
using testkit::TempDir;

std::vector<std::int16_t> read_wav_samples(const std::string& path) {
  const std::string bytes = testkit::read_text_file(path);
  std::vector<std::int16_t> out;
  for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
    out.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                            static_cast<std::uint8_t>(bytes[i + 1]) << 8));
  }
  return out;
}

TEST(SdlAudio, RateAndBufferFollowTheConfigurationWithinTheirRanges) {
  const struct {
    int rate_in, buffer_in, rate, frames;
  } rows[] = {{0, 0, 48000, 2048},     {7999, 100, 48000, 64},    {8000, 3000, 8000, 2048},
              {192001, 16384, 48000, 16384}, {192000, 16385, 192000, 2048}, {44100, 63, 44100, 2048}};
  for (const auto& row : rows) {
    AudioConfig c = offline_config();
    c.audio_rate = row.rate_in;
    c.audio_buffer = row.buffer_in;
    SdlAudio audio(c);
    EXPECT_EQ(audio.rate, row.rate) << row.rate_in;
    EXPECT_EQ(audio.frames, row.frames) << row.buffer_in;
  }
}

// An offline object with hand-made effects in its bank.
class Mixer : public testing::Test {
 protected:
  Mixer() : audio(offline_config()) {
    audio.sfx_bank["loud"] = std::vector<std::int16_t>(6, 30000);
    audio.sfx_bank["short"] = {-30000, -30000};
    audio.sfx_bank["tiny"] = {7};
  }
  void start(const std::string& name) { audio.voices.push_back({&audio.sfx_bank[name], 0}); }
  SdlAudio audio;
};

TEST_F(Mixer, EffectsAddSaturatePerChannelAndLeaveInOrder) {
  start("loud");
  start("short");
  start("loud");
  start("tiny");
  std::vector<std::int16_t> out(8);
  audio.mix(out.data(), 4);
  EXPECT_EQ(out, (std::vector<std::int16_t>{30007, 30007, 30000, 30000, 32767, 32767, 32767, 32767}));
  // "short" and "tiny" ended in this buffer; the two others stay, in order.
  ASSERT_EQ(audio.voices.size(), 2u);
  EXPECT_EQ(audio.voices[0].position, 4u);
  audio.mix(out.data(), 4);
  EXPECT_EQ(out, (std::vector<std::int16_t>{32767, 32767, 32767, 32767, 0, 0, 0, 0}));
  EXPECT_TRUE(audio.voices.empty());
}

TEST_F(Mixer, GainsScaleEffectsAndMusicButUnityLeavesMusicExact) {
  auto synth = std::make_unique<ConstantSynth>(1001);
  audio.synth = std::move(synth);
  std::vector<std::int16_t> out(2);
  audio.music_gain = 0.999f;
  audio.mix(out.data(), 1);
  EXPECT_EQ(out[0], 1001);
  audio.music_gain = 0.5f;
  audio.sfx_gain = 0.5f;
  start("tiny");
  audio.mix(out.data(), 1);
  EXPECT_EQ(out[0], 500 + 3);
  audio.fade = 0.0f;
  audio.mix(out.data(), 1);
  EXPECT_EQ(out[0], 0);
}

// A song that does not read leaves the music silent, and says so, with either music backend.
TEST(SdlAudioSongs, ASongThatDoesNotReadIsSaid) {
  for (const bool fm : {true, false}) {
    SdlAudio audio(offline_config(fm ? "opl" : "none"));
    if (!fm) audio.synth = std::make_unique<ConstantSynth>(1);
    ASSERT_TRUE(audio.has_music_backend()) << fm;
    testing::internal::CaptureStderr();
    audio.play_song({'M', 'D', 'I', 0}, 5);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "audio: song 5 could not be read; no music plays until the next song\n")
        << fm;
  }
}

TEST_F(Mixer, SetMixResetsWithTwoNegativesAndKeepsTheOtherGainWithOne) {
  audio.set_mix(true, -1, -1);
  EXPECT_EQ(audio.max_voices, 8);
  EXPECT_FLOAT_EQ(audio.music_gain, 0.6f);
  audio.set_mix(true, 0.3f, -1);
  audio.set_mix(true, -1, 0.2f);
  EXPECT_FLOAT_EQ(audio.music_gain, 0.3f);
  EXPECT_FLOAT_EQ(audio.sfx_gain, 0.2f);
  audio.set_mix(false, -1, -1);
  EXPECT_EQ(audio.max_voices, 1);
  EXPECT_FLOAT_EQ(audio.music_gain, 1.0f);
  EXPECT_FLOAT_EQ(audio.sfx_gain, 1.0f);
}

TEST_F(Mixer, EffectsNeedADevice) {
  audio.play_sfx("loud");
  EXPECT_TRUE(audio.voices.empty());
}

TEST(SdlAudio, RenderOfflineEdgeCases) {
  SdlAudio opl(offline_config("opl"));
  EXPECT_TRUE(opl.render_offline({1, 2, 3}, -5).empty());
  EXPECT_TRUE(opl.render_offline({1, 2, 3}, 100).empty());
  SdlAudio none(offline_config("none"));
  EXPECT_FALSE(none.has_music_backend());
  EXPECT_EQ(none.render_offline({1, 2, 3}, 100), std::vector<std::int16_t>(200, 0));
}

TEST(SdlAudio, FadeStepsDownWithoutWaitingWhenUnthrottledAndPlaySongRestoresIt) {
  SdlAudio audio(offline_config("opl"));
  audio.unthrottled = true;
  audio.fade_out_music();
  EXPECT_EQ(audio.fade.load(), 0.0f);
  audio.fade_out_music();  // after a completed fade: nothing
  audio.play_song({}, -1);
  EXPECT_EQ(audio.fade.load(), 1.0f);
}

// The fade waits each of its 16 steps of 111 ms through the session's wait; a wait that reports a
// stop (a close or a signal) ends the fade there, with the music silent, instead of after its seconds.
TEST(SdlAudio, FadeWaitsItsStepsThroughTheWaitAndAStopEndsItAtOnce) {
  for (const int stop_at : {0, 3, 16}) {
    SdlAudio audio(offline_config("opl"));
    std::vector<std::uint32_t> waits;
    audio.fade_wait = [&](std::uint32_t ms) {
      waits.push_back(ms);
      return static_cast<int>(waits.size()) != stop_at;
    };
    audio.fade_out_music();
    EXPECT_EQ(audio.fade.load(), 0.0f) << stop_at;
    const std::size_t steps = stop_at == 0 ? 16u : static_cast<std::size_t>(stop_at);
    EXPECT_EQ(waits, std::vector<std::uint32_t>(steps, 111u)) << stop_at;
  }
}

TEST(SdlAudio, ACaptureOfAMixerThatNeverRanIsAnEmptyWav) {
  TempDir dir;
  const std::string path = (dir.path() / "cap.wav").string();
  AudioConfig c = offline_config();
  c.env.audio_capture = path;
  testing::internal::CaptureStderr();
  { SdlAudio audio(c); }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "audio-capture: 0.0 s at 48000 Hz -> " + path + "\n");
  EXPECT_EQ(testkit::read_text_file(path).size(), 44u);
  const std::string sync = testkit::read_text_file(path + ".sync");
  EXPECT_EQ(sync.substr(0, 17), "rate 48000\nperf_f");
  EXPECT_NE(sync.find("\nt0 0\n"), std::string::npos);
  c.env.audio_capture = (dir.path() / "no" / "cap.wav").string();
  testing::internal::CaptureStderr();
  { SdlAudio audio(c); }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "audio-capture: could not write " + *c.env.audio_capture + "\n");
}

// A running object on the disk driver that plays the synthetic game.
class DiskAudio : public testing::Test {
 protected:
  DiskAudio() : disk((dir.path() / "device.raw").string()) {
    prepare::build_sfx_catalog(prepare::read_sfx_instruments(testkit::synthetic_exe()));
  }
  // The game folder is written only for the tests that read archives: packing them is slow.
  const std::filesystem::path& game() {
    if (game_path.empty()) game_path = testkit::write_synthetic_game(dir.path() / "game");
    return game_path;
  }
  // The three recordings as the archives hold them.
  static const std::vector<std::uint8_t>* recording(const std::string& name) {
    static const std::map<std::string, std::vector<std::uint8_t>> vocs = {
        {"MASSUE2.VOC", testkit::synthetic_voc("MASSUE2.VOC")},
        {"RESSORT.VOC", testkit::synthetic_voc("RESSORT.VOC")},
        {"BONUS.VOC", testkit::synthetic_voc("BONUS.VOC")}};
    const auto it = vocs.find(name);
    return it == vocs.end() ? nullptr : &it->second;
  }
  // The disk driver plays as fast as it can: work done while the device runs grows the capture, so
  // only the tests that read it capture, and slow preparation happens before the device opens.
  AudioConfig config(const std::string& music, const std::string& sfx, bool capturing = false) {
    AudioConfig c;
    c.music_device = music;
    c.sfx_backend = sfx;
    c.audio_rate = 11025;  // quick effect pre-renders
    c.audio_buffer = 512;
    if (capturing) c.env.audio_capture = capture();
    return c;
  }
  std::string capture() const { return (dir.path() / "cap.wav").string(); }
  TempDir dir;
  DiskDriver disk;
  std::filesystem::path game_path;
};

TEST_F(DiskAudio, TheDeviceGetsTheCaptureAfterWholeSilentBuffersAndHearsTheLevelSong) {
  const std::filesystem::path folder = game();
  {
    SdlAudio audio(config("opl", "none", true));
    ASSERT_NE(audio.device.load(), 0u);
    play_level_music(&audio, prepare::open_game_archives(folder), 1);
    ASSERT_TRUE(wait_for_mixes(audio, 8));
  }
  const auto captured = read_wav_samples(capture());
  ASSERT_FALSE(captured.empty());
  EXPECT_GT(*std::max_element(captured.begin(), captured.end()), 1000);
  std::ifstream in(dir.path() / "device.raw", std::ios::binary);
  const std::vector<char> raw((std::istreambuf_iterator<char>(in)), {});
  // Line the two up at their first sound: the device file has only whole silent buffers before the
  // capture, and silence after it.
  const auto first_sound = [](const auto& v) {
    return static_cast<std::size_t>(std::find_if(v.begin(), v.end(), [](auto x) { return x != 0; }) - v.begin());
  };
  const std::size_t raw_sound = first_sound(raw);
  const std::size_t captured_sound = 2 * first_sound(captured);
  ASSERT_GE(raw_sound, captured_sound);
  const std::size_t lead = raw_sound - captured_sound - (raw_sound - captured_sound) % 2;
  EXPECT_EQ(lead % (512 * 4), 0u);
  ASSERT_GE(raw.size(), lead + captured.size() * 2);
  EXPECT_EQ(std::memcmp(raw.data() + lead, captured.data(), captured.size() * 2), 0);
  EXPECT_TRUE(std::all_of(raw.begin() + static_cast<std::ptrdiff_t>(lead + captured.size() * 2), raw.end(),
                          [](char c) { return c == 0; }));
}

TEST_F(DiskAudio, EffectsPlayedByNameReachTheCaptureWhole) {
  std::vector<std::int16_t> hit;
  {
    SdlAudio audio(config("none", "opl", true));
    audio.load_sfx_bank(recording);
    ASSERT_EQ(audio.sfx_bank.size(), 3u);
    hit = audio.sfx_bank.at("SFX_HIT");
    ASSERT_TRUE(wait_for_mixes(audio, 2));
    audio.play_sfx("SFX_HIT");
    audio.play_sfx("SFX_NONE");
    ASSERT_TRUE(wait_for_mixes(audio, hit.size() / 512 + 2));
  }
  const auto captured = read_wav_samples(capture());
  std::vector<std::int16_t> stereo;
  for (std::int16_t s : hit) stereo.insert(stereo.end(), {s, s});
  const auto at = std::search(captured.begin(), captured.end(), stereo.begin(), stereo.end());
  ASSERT_NE(at, captured.end());
  EXPECT_EQ((at - captured.begin()) % (2 * 512), 0);  // voices start with a buffer
}

TEST_F(DiskAudio, VoiceLimitDropsTheOldest) {
  SdlAudio audio(config("none", "none"));
  SDL_PauseAudioDevice(audio.device, 1);
  audio.sfx_off = false;
  for (const char* name : {"SFX_HIT", "SFX_JUMP_APEX", "SFX_GENERIC"}) audio.sfx_bank[name] = {1, 2, 3};
  audio.set_mix(true, -1, -1);
  for (int i = 0; i < 9; ++i) audio.play_sfx(i == 0 ? "SFX_JUMP_APEX" : "SFX_HIT");
  ASSERT_EQ(audio.voices.size(), 8u);
  EXPECT_EQ(audio.voices[0].samples, &audio.sfx_bank.at("SFX_HIT"));
  audio.set_mix(false, -1, -1);
  audio.play_sfx("SFX_GENERIC");
  ASSERT_EQ(audio.voices.size(), 1u);
  EXPECT_EQ(audio.voices[0].samples, &audio.sfx_bank.at("SFX_GENERIC"));
}

TEST_F(DiskAudio, DigitalEffectsFillInWhatTheBackendLacks) {
  const auto lookup = recording;
  SdlAudio adlib(config("none", "opl"));
  const auto rendered = adlib.sfx_bank;
  adlib.load_sfx_bank(lookup);
  EXPECT_EQ(adlib.sfx_bank, rendered);  // the catalog has all three
  prepare::build_sfx_catalog(prepare::SfxInstruments{});
  SdlAudio dac(config("none", "sb-dac"));
  dac.load_sfx_bank(lookup);
  EXPECT_EQ(dac.sfx_bank.size(), 3u);
  EXPECT_FALSE(dac.sfx_bank.contains("SFX_WAIT_AND_PLAY"));
  EXPECT_THROW(dac.load_sfx_bank({}), std::bad_function_call);
}

TEST_F(DiskAudio, ARemovedDeviceIsReopenedFromAnotherThreadOrFromInsideTheMixer) {
  AudioBackends backends;
  backends.find_soundfont = [](const std::string&, const AudioEnvironment&) { return std::string("stand-in.sf2"); };
  std::atomic<bool> push_from_mixer{false};
  backends.make_fluid = [&](const std::string&, int) -> std::unique_ptr<PcmMidiSynth> {
    auto synth = std::make_unique<ConstantSynth>();
    synth->on_render = [&] {
      if (push_from_mixer.exchange(false)) {
        SDL_Event e{};
        e.type = SDL_AUDIODEVICEREMOVED;
        SDL_PushEvent(&e);
      }
    };
    return synth;
  };
  testing::internal::CaptureStdout();
  SdlAudio audio(config("gm-builtin", "none"), backends);
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(wait_for_synth_load(audio));
  ASSERT_NE(audio.device.load(), 0u);
  std::thread([] {
    SDL_Event e{};
    e.type = SDL_AUDIODEVICEREMOVED;
    e.adevice.iscapture = 1;  // a capture device: ignored
    SDL_PushEvent(&e);
    e.adevice.iscapture = 0;
    e.adevice.which = 99;  // any output device, also one not in use
    SDL_PushEvent(&e);
  }).join();
  const std::string reopened = "audio: output device changed — reopened default\n";
  testing::internal::CaptureStderr();
  audio.stop_music();
  EXPECT_TRUE(testing::internal::GetCapturedStderr().ends_with(reopened));  // after the disk driver's notes
  EXPECT_NE(audio.device.load(), 0u);
  push_from_mixer = true;
  ASSERT_TRUE(wait_for_mixes(audio, 2));
  testing::internal::CaptureStderr();
  audio.play_sfx("SFX_HIT");
  EXPECT_TRUE(testing::internal::GetCapturedStderr().ends_with(reopened));
  EXPECT_NE(audio.device.load(), 0u);
  ASSERT_TRUE(wait_for_mixes(audio, 2));
}

// A device on SDL's dummy driver behind a stand-in that can refuse to open one, counting the
// attempts made after the first device.
struct RefusingDevice {
  int refusals = 0;  // the next opens that fail
  int attempts = 0;
  bool first_open = true;
  AudioBackends backends() {
    AudioBackends b;
    b.open_output = [this](const SDL_AudioSpec& want, SDL_AudioSpec& have) -> std::uint32_t {
      if (!std::exchange(first_open, false)) ++attempts;
      if (refusals > 0) {
        --refusals;
        SDL_SetError("stand-in refuses");
        return 0;
      }
      SDL_AudioSpec spec = want;
      return SDL_OpenAudioDevice(nullptr, 0, &spec, &have, 0);
    };
    return b;
  }
};

void remove_output_device() {
  SDL_Event e{};
  e.type = SDL_AUDIODEVICEREMOVED;
  e.adevice.iscapture = 0;
  SDL_PushEvent(&e);
  SDL_FlushEvent(SDL_AUDIODEVICEREMOVED);
}

std::size_t count_of(const std::string& text, const std::string& line) {
  std::size_t n = 0;
  for (std::size_t at = 0; (at = text.find(line, at)) != std::string::npos; at += line.size()) ++n;
  return n;
}

// A removed device is looked for at once and then once a second while none opens (the pumps ask
// every frame, here every 100 ms of a stand-in clock): one line when none opens, one when it is back.
TEST(SdlAudioDevice, ALostDeviceIsOpenedAgainWithinASecondOfItsReturn) {
  testkit::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  constexpr std::uint64_t kNever = ~0ull;
  struct Case {
    int refusals;
    std::uint64_t back_at_ms;
    int attempts;
  };
  const Case cases[] = {{0, 0, 1}, {1, 1000, 2}, {3, 3000, 4}, {1000, kNever, 6}};
  const std::string lost = "audio: output device lost and no replacement opened (stand-in refuses) — running silent\n";
  const std::string back = "audio: output device changed — reopened default\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusals);
    RefusingDevice stand_in;
    AudioConfig config = offline_config();
    config.offline = false;
    SdlAudio audio(config, stand_in.backends());
    ASSERT_NE(audio.device.load(), 0u);
    stand_in.refusals = c.refusals;
    remove_output_device();
    testing::internal::CaptureStderr();
    std::uint64_t back_at = kNever;
    for (std::uint64_t t = 0; t <= 5000; t += 100) {
      audio.keep_device(50000 + t);
      if (back_at == kNever && audio.device.load() != 0) back_at = t;
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(back_at, c.back_at_ms);
    EXPECT_EQ(stand_in.attempts, c.attempts);
    EXPECT_EQ(audio.reopen_pending(), c.back_at_ms == kNever);
    EXPECT_EQ(count_of(said, lost), c.refusals > 0 ? 1u : 0u) << said;
    EXPECT_EQ(count_of(said, back), c.back_at_ms == kNever ? 0u : 1u) << said;
  }
}

// The event pumps run the object's chore: the removal is taken up there, without a call into the
// object, and the chore goes with the object.
TEST(SdlAudioDevice, TheEventPumpsOpenALostDevice) {
  testkit::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  RefusingDevice stand_in;
  AudioConfig config = offline_config();
  config.offline = false;
  {
    SdlAudio audio(config, stand_in.backends());
    ASSERT_NE(audio.device.load(), 0u);
    remove_output_device();
    testing::internal::CaptureStderr();
    core::run_pump_chores();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "audio: output device changed — reopened default\n");
    EXPECT_EQ(stand_in.attempts, 1);
    EXPECT_NE(audio.device.load(), 0u);
  }
  remove_output_device();
  core::run_pump_chores();
  EXPECT_EQ(stand_in.attempts, 1);
}

TEST_F(DiskAudio, LevelsWithoutMusicKeepTheCurrentSong) {
  (void)game();
  SdlAudio audio(config("opl", "none"));
  play_level_music(&audio, prepare::open_game_archives(game()), 1);
  ASSERT_TRUE(audio.opl_music->playing);
  const auto events = audio.opl_music->events.size();
  play_level_music(&audio, prepare::open_game_archives(game()), 0);
  play_level_music(&audio, prepare::open_game_archives(game()), 8);
  play_level_music(nullptr, prepare::open_game_archives(game()), 1);
  EXPECT_EQ(audio.opl_music->events.size(), events);
  EXPECT_STREQ(level_music_file(2), "ROCKY.MDI");
  EXPECT_EQ(level_music_file(8), nullptr);
}

}  // namespace
}  // namespace vardoke::presentation

namespace vardoke::presentation {
namespace {

// A SoundFont load that the test holds until it lets it go: a stand-in for one that takes seconds.
struct HeldSoundFont {
  explicit HeldSoundFont(bool loads) {
    backends.find_soundfont = [](const std::string&, const AudioEnvironment&) { return std::string("stand-in.sf2"); };
    backends.make_fluid = [released = released, gone = gone, loads](const std::string&, int) -> std::unique_ptr<PcmMidiSynth> {
      released.wait();
      if (!loads) return nullptr;
      auto synth = std::make_unique<ConstantSynth>();
      synth->on_destroy = [gone] { gone->store(true); };
      return synth;
    };
  }
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::shared_ptr<std::atomic<bool>> gone = std::make_shared<std::atomic<bool>>(false);
  AudioBackends backends;
};

std::vector<std::uint8_t> short_song() {
  testkit::MdiTrackWriter w;
  w.program(0, 0).note_on(0, 60, 110).at(96).note_off(0, 60);
  return testkit::write_mdi(96, {w.bytes()});
}

// While the SoundFont loads nothing waits for it: the effects play from the recordings, a song is kept
// (a stop or a fade forgets it), and every call returns with the load still held. Once it has loaded
// (or failed, leaving AdLib FM) the pump takes it up: the kept song starts on what came out and the
// effects follow that music.
TEST_F(DiskAudio, NothingWaitsForTheSoundFontAndTheSongAskedForStartsOnceItIsReady) {
  const struct {
    bool loads;
    const char* meanwhile;  // after the song: "", "stop" or "fade"
  } cases[] = {{true, ""}, {false, ""}, {true, "stop"}, {true, "fade"}, {false, "fade"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.loads ? "loads " : "fails ") << c.meanwhile);
    HeldSoundFont held(c.loads);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    SdlAudio audio(config("gm-builtin", "auto"), held.backends);
    audio.unthrottled = true;
    EXPECT_EQ(audio.synth, nullptr);
    EXPECT_EQ(audio.opl_music, nullptr);
    EXPECT_TRUE(audio.has_music_backend());
    EXPECT_EQ(audio.backend_name, "gm-builtin");
    audio.load_sfx_bank(recording);
    EXPECT_EQ(audio.sfx_bank.size(), 3u);  // the recordings, ready now
    EXPECT_FALSE(audio.synth_sfx);
    audio.play_sfx("SFX_HIT");
    audio.play_song(short_song(), 1);
    if (std::string(c.meanwhile) == "stop") audio.stop_music();
    if (std::string(c.meanwhile) == "fade") audio.fade_out_music();
    core::run_pump_chores();
    EXPECT_TRUE(audio.synth_loading());  // still held: none of the calls waited for it
    EXPECT_EQ(audio.synth, nullptr);
    held.release.set_value();
    ASSERT_TRUE(wait_for_synth_load(audio));
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    const bool song = std::string(c.meanwhile).empty();
    EXPECT_EQ(audio.synth != nullptr, c.loads);
    EXPECT_EQ(audio.opl_music != nullptr, !c.loads);
    EXPECT_EQ(audio.backend_name, c.loads ? "gm-builtin" : "opl");
    EXPECT_EQ(audio.music_fell_back(), !c.loads);
    EXPECT_EQ(err.find("audio: falling back to AdLib FM music.\n") != std::string::npos, !c.loads) << err;
    if (c.loads) {
      EXPECT_EQ(!audio.sequence.events.empty(), song);
    } else {
      EXPECT_EQ(audio.opl_music->playing, song);
    }
    // "auto" effects follow the music that came out: rendered through the synthesizer in place of the
    // recordings, or the recordings alone.
    EXPECT_EQ(audio.synth_sfx, c.loads);
    EXPECT_EQ(audio.sfx_bank.size(), c.loads ? gm_sfx_specs().size() : 3u);
    if (c.loads) {
      const std::vector<std::int16_t>& hit = audio.sfx_bank.at("SFX_HIT");
      EXPECT_EQ(*std::max_element(hit.begin(), hit.end()), kGmSfxPeak);
    }
  }
}

// An audio system that ends while its SoundFont still loads (a quit, an audio reopen) ends at once; the
// load's thread, let go afterwards, drops the synthesizer it made.
TEST_F(DiskAudio, AnAudioSystemEndsWithoutWaitingForItsSoundFont) {
  HeldSoundFont held(true);
  testing::internal::CaptureStdout();
  {
    SdlAudio audio(config("gm-builtin", "auto"), held.backends);
    audio.play_song(short_song(), 1);
    EXPECT_TRUE(audio.synth_loading());
  }
  testing::internal::GetCapturedStdout();
  held.release.set_value();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!held.gone->load() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(held.gone->load());
}

// The start-up line names what plays: a SoundFont file that FluidSynth cannot read gives way to AdLib
// FM, and the line comes after that fallback's, naming it.
TEST(SdlAudio, TheBackendLineNamesTheFallbackOfAnUnreadableSoundFont) {
  TempDir dir;
  const std::string bad = (dir.path() / "broken.sf2").string();
  {
    std::ofstream out(bad, std::ios::binary);
    out << "this is not a SoundFont";
  }
  testkit::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioConfig c;
  c.music_device = "gm-builtin";
  c.sfx_backend = "none";
  c.soundfont = bad;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  std::string out;
  std::string err;
  {
    SdlAudio audio(c);
    audio.announce_music_backend();
    const std::string before = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(wait_for_synth_load(audio));
    out = before + testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
    if (out.find("gm-builtin: soundfont = " + bad) == std::string::npos) GTEST_SKIP() << "no FluidSynth here: " << out;
    EXPECT_EQ(audio.backend_name, "opl");
    EXPECT_EQ(before.find("audio: music backend"), std::string::npos) << before;  // not while it loads
  }
  EXPECT_NE(out.find("audio: music backend = opl\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("audio: music backend = gm-builtin"), std::string::npos) << out;
  EXPECT_NE(err.find("audio: falling back to AdLib FM music.\n"), std::string::npos) << err;
}

}  // namespace
}  // namespace vardoke::presentation
