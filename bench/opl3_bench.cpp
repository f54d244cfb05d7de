// Seconds of stereo audio one FM chip renders per second of CPU at 48000 Hz, with all nine melodic
// channels and the five rhythm drums playing, and the same register script through libadplug's two
// software emulators as speed peers. The ratios to the peers are printed after the run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "presentation/audio/opl3_chip.h"

#if VARDOKE_HAVE_ADPLUG
#include <adplug/nemuopl.h>
#include <adplug/wemuopl.h>
#endif

namespace {

using vardoke::presentation::Opl3Chip;

constexpr int kRate = 48000;
constexpr int kStepFrames = kRate / 8;  // a new beat every 125 ms
constexpr int kStepsPerSecond = 8;

struct Write {
  std::uint16_t reg;
  std::uint8_t value;
};

// Register offsets of the two operators of channels 0..8.
constexpr std::uint8_t kOffsets[9][2] = {{0, 3}, {1, 4}, {2, 5}, {8, 11}, {9, 12}, {10, 13}, {16, 19}, {17, 20}, {18, 21}};

std::vector<Write> setup_writes() {
  std::vector<Write> w;
  w.push_back({0x01, 0x20});
  for (int c = 0; c < 9; ++c) {
    for (int op = 0; op < 2; ++op) {
      const std::uint8_t o = kOffsets[c][op];
      w.push_back({static_cast<std::uint16_t>(0x20 + o), static_cast<std::uint8_t>((c % 3 == 0 ? 0xE0 : 0x20) | (op + 1))});
      w.push_back({static_cast<std::uint16_t>(0x40 + o), static_cast<std::uint8_t>(op == 0 ? 0x18 : 0x02)});
      w.push_back({static_cast<std::uint16_t>(0x60 + o), static_cast<std::uint8_t>(0xC4 + c % 3)});
      w.push_back({static_cast<std::uint16_t>(0x80 + o), static_cast<std::uint8_t>(0x35 + (c % 4) * 0x10)});
      w.push_back({static_cast<std::uint16_t>(0xE0 + o), static_cast<std::uint8_t>(c % 4)});
    }
    w.push_back({static_cast<std::uint16_t>(0xC0 + c), static_cast<std::uint8_t>(((c % 7) << 1) | (c % 2))});
  }
  w.push_back({0xBD, 0xE0});  // deep tremolo and vibrato, rhythm mode
  return w;
}

// One beat: every channel plays a new note (key-off, then key-on) and the drums retrigger.
std::vector<Write> beat_writes(int beat) {
  static constexpr int kFnumbers[12] = {0x157, 0x16B, 0x181, 0x198, 0x1B0, 0x1CA, 0x1E5, 0x202, 0x220, 0x241, 0x263, 0x287};
  static constexpr std::uint8_t kDrums[4] = {0x10 | 0x01, 0x08 | 0x01 | 0x02, 0x10 | 0x04 | 0x01, 0x08 | 0x02 | 0x04};
  std::vector<Write> w;
  w.push_back({0xBD, 0xE0});
  for (int c = 0; c < 9; ++c) {
    const int note = (beat * 5 + c * 7) % 12;
    const int fnumber = kFnumbers[note];
    const int block = 2 + (c + beat) % 4;
    w.push_back({static_cast<std::uint16_t>(0xB0 + c), static_cast<std::uint8_t>((block << 2) | (fnumber >> 8))});
    w.push_back({static_cast<std::uint16_t>(0xA0 + c), static_cast<std::uint8_t>(fnumber & 0xFF)});
    w.push_back({static_cast<std::uint16_t>(0xB0 + c), static_cast<std::uint8_t>(0x20 | (block << 2) | (fnumber >> 8))});
  }
  w.push_back({0xBD, static_cast<std::uint8_t>(0xE0 | kDrums[beat % 4])});
  return w;
}

// Plays one second of the script on an emulator with write(reg, value) and render(frames, int16* stereo).
template <typename Emulator>
void play_second(Emulator& emulator, const std::vector<std::vector<Write>>& beats, std::vector<std::int16_t>& buffer,
                 int& beat) {
  for (int step = 0; step < kStepsPerSecond; ++step) {
    for (const Write& w : beats[static_cast<std::size_t>(beat)]) emulator.write(w.reg, w.value);
    beat = (beat + 1) % static_cast<int>(beats.size());
    emulator.render(kStepFrames, buffer.data());
  }
}

struct OurChip {
  std::unique_ptr<Opl3Chip> chip = std::make_unique<Opl3Chip>();
  OurChip() { chip->reset(kRate); }
  void write(std::uint16_t reg, std::uint8_t value) { chip->write(reg, value); }
  void render(int frames, std::int16_t* out) {
    std::int16_t frame[4];
    for (int i = 0; i < frames; ++i) {
      chip->next_frame(frame);
      out[2 * i] = frame[0];
      out[2 * i + 1] = frame[1];
    }
  }
};

#if VARDOKE_HAVE_ADPLUG
struct NemuoplPeer {
  CNemuopl opl{kRate};
  void write(std::uint16_t reg, std::uint8_t value) { opl.write(reg, value); }
  void render(int frames, std::int16_t* out) { opl.update(out, frames); }
};

struct WemuoplPeer {
  CWemuopl opl{kRate, true, true};
  void write(std::uint16_t reg, std::uint8_t value) { opl.write(reg, value); }
  void render(int frames, std::int16_t* out) { opl.update(out, frames); }
};
#endif

template <typename Emulator>
void BM_Render(benchmark::State& state) {
  std::vector<std::vector<Write>> beats;
  for (int b = 0; b < 16; ++b) beats.push_back(beat_writes(b));
  auto emulator = std::make_unique<Emulator>();
  for (const Write& w : setup_writes()) emulator->write(w.reg, w.value);
  std::vector<std::int16_t> buffer(static_cast<std::size_t>(kStepFrames) * 2 + 64);
  int beat = 0;
  for (auto _ : state) {
    play_second(*emulator, beats, buffer, beat);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.counters["audio_s_per_cpu_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_TEMPLATE(BM_Render, OurChip)->Name("opl3/vardoke_Opl3Chip")->Unit(benchmark::kMillisecond);
#if VARDOKE_HAVE_ADPLUG
BENCHMARK_TEMPLATE(BM_Render, NemuoplPeer)->Name("opl3/adplug_CNemuopl")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Render, WemuoplPeer)->Name("opl3/adplug_CWemuopl")->Unit(benchmark::kMillisecond);
#endif

// Console output plus the seconds of audio per CPU second of each emulator, for the closing ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // One iteration renders one second; with repetitions the median wins over single runs.
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type != Run::RT_Iteration && !median) continue;
      const std::string name = run.run_name.function_name;
      if (!median && has_median_.count(name) != 0) continue;
      if (median) has_median_.insert(name);
      const double seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (seconds > 0) speed_[name] = 1.0 / seconds;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void print_ratios() const {
    const auto ours = speed_.find("opl3/vardoke_Opl3Chip");
    if (ours == speed_.end()) return;
    std::printf("\nseconds of 48000 Hz stereo audio per CPU second:\n");
    for (const auto& [name, speed] : speed_) {
      std::printf("  %-24s %9.1f", name.c_str(), speed);
      if (name != ours->first) std::printf("   (vardoke is %.2fx this peer)", ours->second / speed);
      std::printf("\n");
    }
  }

 private:
  std::map<std::string, double> speed_;
  std::set<std::string> has_median_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios();
  benchmark::Shutdown();
  return 0;
}
