// Seconds of audio per second of CPU at 48000 Hz: the mixer with AdLib music and eight effect
// voices beside the bare AdLib player (the mixer's own cost is the difference), FluidSynth with the
// system's General MIDI SoundFont, the AdLib effect renderer and the windowed-sinc resampler.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "prepare/exe_tables.h"
#include "prepare/sfx_catalog.h"
#include "presentation/audio/fluid_synth.h"
#include "presentation/audio/mdi_to_smf.h"
#include "presentation/audio/midi_sequence.h"
#include "presentation/audio/opl_music_player.h"
#include "presentation/audio/resample.h"
#include "presentation/audio/sdl_audio.h"
#include "presentation/audio/sfx_render.h"
#include "presentation/audio/smf_loader.h"
#include "presentation/audio/synth_discovery.h"
#include "support/game_songs.h"
#include "support/synthetic_game.h"

namespace {

using namespace vardoke::presentation;

// Output rate shared by every benchmark here; report divides frame counts by it, so 48000 frames
// count as one second of audio.
constexpr int kRate = 48000;
// Frames rendered or mixed per iteration; the stereo buffers below hold two int16 samples per
// frame, so 2 * kBlock = 2048 samples.
constexpr int kBlock = 1024;

// Returns the bytes of the first test-kit song member named FVL1.MDI, or an empty vector when no
// member has that name.
std::vector<std::uint8_t> level_song() {
  for (const auto& member : vardoke::testkit::game_song_members()) {
    if (member.name == "FVL1.MDI") return member.data;
  }
  return {};
}

// kIsRate makes the library divide the counter by the measured time: 100 iterations of 1024 frames
// give 102400 / 48000 ≈ 2.13 s of audio, and if they took 0.1 s the counter reads about 21.3.
void report(benchmark::State& state, std::int64_t frames) {
  state.counters["audio_s_per_cpu_s"] =
      benchmark::Counter(static_cast<double>(frames) / kRate, benchmark::Counter::kIsRate);
}

// The same song through the player alone, with no mixer, so its result can be set beside the mixer
// benchmark.
void BM_BareOplPlayer(benchmark::State& state) {
  OplMusicPlayer player(kRate);
  player.looping = true;
  if (!player.load(level_song())) {
    state.SkipWithError("song not loaded");
    return;
  }
  // Interleaved stereo: two samples per frame.
  std::vector<std::int16_t> out(2 * kBlock);
  std::int64_t frames = 0;
  for (auto _ : state) {
    player.render(kBlock, out.data());
    frames += kBlock;
  }
  report(state, frames);
}
BENCHMARK(BM_BareOplPlayer);

// Offline mixer with AdLib music and no effect backend, so only the mixer's own voices are added
// to the music.
void BM_MixerOplMusicEightVoices(benchmark::State& state) {
  AudioConfig config;
  config.offline = true;
  config.music_device = "opl";
  config.sfx_backend = "none";
  config.audio_rate = kRate;
  SdlAudio audio(config);
  audio.play_song(level_song(), 2);
  audio.set_mix(true, 0.8f, 0.9f);
  // A constant-valued clip of kRate * 10 = 480000 samples that every voice points at.
  audio.sfx_bank["noise"] = std::vector<std::int16_t>(kRate * 10, 1200);
  std::vector<std::int16_t> out(2 * kBlock);
  std::int64_t frames = 0;
  for (auto _ : state) {
    while (audio.voices.size() < 8) audio.voices.push_back({&audio.sfx_bank["noise"], 0});
    audio.mix(out.data(), kBlock);
    frames += kBlock;
  }
  report(state, frames);
}
BENCHMARK(BM_MixerOplMusicEightVoices);

// The SoundFont path comes from the environment through getenv; an empty path yields no synth and
// the benchmark is skipped.
void BM_FluidSynthSong(benchmark::State& state) {
  const std::string soundfont =
      find_soundfont("", read_audio_environment([](const char* name) -> const char* { return std::getenv(name); }));
  std::unique_ptr<PcmMidiSynth> synth = soundfont.empty() ? nullptr : make_fluid_synth(soundfont, kRate);
  if (!synth) {
    state.SkipWithError("no SoundFont");
    return;
  }
  MidiSequence sequence;
  // The MDI song is converted to Standard MIDI File bytes before load_smf reads them into the
  // sequence.
  if (!load_smf(sequence, mdi_to_smf(level_song(), 2, true))) {
    state.SkipWithError("song not loaded");
    return;
  }
  std::vector<std::int16_t> out(2 * kBlock);
  std::int64_t frames = 0;
  for (auto _ : state) {
    // The sequence is advanced by the block's length before that block is rendered.
    sequence.advance(kBlock, kRate, *synth);
    synth->render(kBlock, out.data());
    frames += kBlock;
  }
  report(state, frames);
}
BENCHMARK(BM_FluidSynthSong);

// The catalog is built from the synthetic executable first, because find_sfx looks the entry up in
// it.
void BM_RenderSfx(benchmark::State& state) {
  vardoke::prepare::build_sfx_catalog(vardoke::prepare::read_sfx_instruments(vardoke::testkit::synthetic_exe()));
  const auto* entry = vardoke::prepare::find_sfx("SFX_JUMP_APEX");
  std::int64_t frames = 0;
  for (auto _ : state) {
    const auto samples = render_sfx(*entry, kRate);
    benchmark::DoNotOptimize(samples.data());
    // render_sfx returns interleaved stereo, so half the sample count is the frame count.
    frames += static_cast<std::int64_t>(samples.size() / 2);
  }
  report(state, frames);
}
BENCHMARK(BM_RenderSfx)->Unit(benchmark::kMillisecond);

// 11025 unsigned 8-bit samples, one second at 11025 Hz; each byte is 128 plus (i * 37 % 64) - 32,
// so values stay in 96..159, for example i = 1 gives 133.
void BM_SincResampler(benchmark::State& state) {
  std::vector<std::uint8_t> recording(11025);
  for (std::size_t i = 0; i < recording.size(); ++i) recording[i] = static_cast<std::uint8_t>(128 + (i * 37 % 64) - 32);
  std::int64_t frames = 0;
  for (auto _ : state) {
    const auto out = resample_u8_sinc(recording, 11025, kRate);
    benchmark::DoNotOptimize(out.data());
    // The output's sample count at 48000 Hz is the number of frames counted.
    frames += static_cast<std::int64_t>(out.size());
  }
  report(state, frames);
}
BENCHMARK(BM_SincResampler)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
