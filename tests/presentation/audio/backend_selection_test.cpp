// Choosing the music and effects backends, with stand-ins for the ROM, SoundFont and port searches.
#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "fake_midi_client.h"

namespace vardoke::presentation {
namespace {

using audio_test::ConstantSynth;
using music_test::FakeMidiHost;

struct Machine {
  bool mt32_library = false;
  bool mt32_roms = false;
  bool soundfont = false;
  std::vector<std::string> ports;
};

struct Outcome {
  std::string backend;
  bool host_music = false;
  bool fell_back = false;
  std::string out;
  std::string err;
};

Outcome select(const std::string& device, const Machine& setup, bool auto_gm = true, const std::string& port = "") {
  FakeMidiHost host;
  host.ports = setup.ports;
  AudioBackends b;
  b.mt32_library_loads = [&] { return setup.mt32_library; };
  b.make_mt32 = [&](const std::string&, int, const std::string&, const AudioEnvironment&) -> std::unique_ptr<PcmMidiSynth> {
    if (!setup.mt32_library || !setup.mt32_roms) return nullptr;
    return std::make_unique<ConstantSynth>();
  };
  b.find_soundfont = [&](const std::string&, const AudioEnvironment&) {
    return setup.soundfont ? std::string("sf.sf2") : std::string();
  };
  b.make_fluid = [](const std::string&, int) -> std::unique_ptr<PcmMidiSynth> { return std::make_unique<ConstantSynth>(); };
  b.make_midi_client = host.factory();
  AudioConfig c = audio_test::offline_config(device, "auto");
  c.music_auto_gm = auto_gm;
  c.midi_port = port;
  // "/roms" is the folder the ROM failure message reports as searched.
  c.rom_dir = "/roms";
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  SdlAudio audio(c, b);
  Outcome o;
  o.out = testing::internal::GetCapturedStdout();
  o.err = testing::internal::GetCapturedStderr();
  o.backend = audio.backend_name;
  o.host_music = audio.host_music;
  o.fell_back = audio.music_fell_back();
  return o;
}

const std::string kNoPorts =
    "host-midi: no MIDI output ports found.  Connect a MIDI device, run MUNT, or create a virtual MIDI port "
    "(CoreMIDI / ALSA seq).\n";
const std::string kFellBack = "audio: falling back to AdLib FM music.\n";

TEST(BackendSelection, EveryMusicDeviceFollowsItsChain) {
  const Machine nothing;
  const Machine mt32{true, true, true, {}};
  const Machine soundfont{false, false, true, {}};
  const Machine gm_port{false, false, false, {"Synth"}};
  const Machine munt{false, false, false, {"Synth", "MUNT port"}};
  // fell_back is set only when a named builtin or an unknown device fails; chains that end on opl
  // by themselves leave it false. Device names are case-sensitive, so "Opl" counts as unknown.
  // auto without auto_gm skips the SoundFont and goes straight to the port search. A named host
  // device that finds no port prints the no-ports line, then the auto chain prints it again when
  // it too finds none.
  const struct {
    std::string device;
    Machine setup;
    bool auto_gm;
    Outcome expected;
  } rows[] = {
      {"auto", mt32, true, {"mt32-builtin", false, false, "", ""}},
      {"auto", soundfont, true, {"gm-builtin", false, false, "gm-builtin: soundfont = sf.sf2\n", ""}},
      {"auto", soundfont, false, {"opl", false, false, "", kNoPorts}},
      {"auto", gm_port, true,
       {"gm-host", true, false,
        "gm-host: no MT-32 ROMs or SoundFont found — routing GM music to \"Synth\" (use --music-device opl for AdLib)\n",
        ""}},
      {"auto", munt, true,
       {"host-midi", true, false,
        "host-midi: no MT-32 ROMs or SoundFont found — routing MT-32 music to \"MUNT port\" (use --music-device opl "
        "for AdLib)\n",
        ""}},
      {"auto", nothing, true, {"opl", false, false, "", kNoPorts}},
      {"mt32", munt, true, {"host-midi", true, false, "host-midi: routing music to port \"MUNT port\"\n", ""}},
      {"host-midi", nothing, true,
       {"opl", false, false, "",
        kNoPorts + "host-midi: no MIDI output available; falling back to the auto synth chain.\n" + kNoPorts}},
      {"gm-host", gm_port, true, {"gm-host", true, false, "gm-host: routing GM music to port \"Synth\"\n", ""}},
      {"gm-host", soundfont, true,
       {"gm-builtin", false, false, "gm-builtin: soundfont = sf.sf2\n",
        kNoPorts + "gm-host: no MIDI output available; falling back to the auto synth chain.\n"}},
      {"mt32-builtin", mt32, true, {"mt32-builtin", false, false, "", ""}},
      {"mt32-builtin", nothing, true,
       {"opl", false, true, "", "audio: mt32-builtin unavailable — libmt32emu could not be loaded.\n" + kFellBack}},
      {"mt32-builtin", Machine{true, false, true, {}}, true,
       {"opl", false, true, "",
        "audio: mt32-builtin unavailable — no MT-32/CM-32L ROM pair found.  Searched: /roms \n  Need "
        "CM32L_CONTROL.ROM + CM32L_PCM.ROM, or MT32_CONTROL.ROM + MT32_PCM.ROM (any case).\n" +
            kFellBack}},
      {"gm-builtin", soundfont, true, {"gm-builtin", false, false, "gm-builtin: soundfont = sf.sf2\n", ""}},
      {"gm-builtin", nothing, true,
       {"opl", false, true, "",
        "audio: gm-builtin unavailable — FluidSynth loaded, but no SoundFont was found.  Pass --soundfont "
        "<file.sf2> or install one.\n" +
            kFellBack}},
      {"gm", nothing, true,
       {"opl", false, true, "",
        "audio: music device 'gm' could not start.  Check the device name for typos.\n" + kFellBack}},
      {"opl", mt32, true, {"opl", false, false, "", ""}},
      {"off", mt32, true, {"none", false, false, "", ""}},
      {"none", mt32, true, {"none", false, false, "", ""}},
      {"Opl", nothing, true,
       {"opl", false, true, "",
        "audio: music device 'Opl' could not start.  Check the device name for typos.\n" + kFellBack}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.device + " -> " + row.expected.backend);
    const Outcome o = select(row.device, row.setup, row.auto_gm);
    EXPECT_EQ(o.backend, row.expected.backend);
    EXPECT_EQ(o.host_music, row.expected.host_music);
    EXPECT_EQ(o.fell_back, row.expected.fell_back);
    EXPECT_EQ(o.out, row.expected.out);
    EXPECT_EQ(o.err, row.expected.err);
  }
}

// Only "opl" picks FM effects, only "midi" picks synth effects, and only "none" or "off" turns
// them off; any other value leaves all three flags false.
TEST(BackendSelection, EffectsFollowTheirSettingAndTheMusic) {
  const struct {
    std::string music, sfx;
    bool synth_sfx, opl_sfx, sfx_off;
  } rows[] = {
      {"opl", "auto", false, false, false},     {"opl", "opl", false, true, false},
      {"opl", "midi", true, false, false},      {"off", "none", false, false, true},
      {"off", "off", false, false, true},       {"opl", "sb-dac", false, false, false},
      {"opl", "whatever", false, false, false},
  };
  for (const auto& row : rows) {
    SdlAudio audio(audio_test::offline_config(row.music, row.sfx));
    EXPECT_EQ(audio.synth_sfx, row.synth_sfx) << row.sfx;
    EXPECT_EQ(audio.opl_sfx, row.opl_sfx) << row.sfx;
    EXPECT_EQ(audio.sfx_off, row.sfx_off) << row.sfx;
  }
}

TEST(BackendSelection, TheRealSearchesRunOnce) {
  // The program's own backends: whatever this machine has, some music plays and nothing throws.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  SdlAudio audio(audio_test::offline_config("auto", "auto"));
  // The captured output is thrown away: it depends on what this machine has installed.
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(audio.has_music_backend());
  EXPECT_FALSE(audio.music_fell_back());
}

}  // namespace
}  // namespace vardoke::presentation
