#include "presentation/display/present.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/file_read.h"
#include "enhance/upscale_stats.h"
#include "presentation/display/clock.h"
#include "presentation/display/image_files.h"

namespace vardoke::presentation {

double swap_ms_total = 0;

namespace {

// Each read-back stalls the renderer: dumps are capped at this many per second of wall-clock time.
constexpr std::uint64_t kDumpsPerSecond = 60;
// Upscales listed on a gap-trace line: at least this long or this many pixels.
constexpr double kTracedUpscaleMs = 1.0;
constexpr long long kTracedUpscalePixels = 4000;

struct PresentState {
  PresentOptions options;
  std::uint64_t last_dump = 0;  // 0 = none yet
  std::uint32_t dump_counter = 0;
  unsigned long presents = 0;
  std::uint64_t previous_present = 0;
};
PresentState state;
// Close to the start of the process: the start-up stamp of the gap trace counts from here.
const std::chrono::steady_clock::time_point process_start = std::chrono::steady_clock::now();


double ms_between(std::uint64_t from, std::uint64_t to, std::uint64_t frequency) {
  return static_cast<double>(to - from) * 1000.0 / static_cast<double>(frequency);
}

void dump_back_buffer(SDL_Renderer* renderer, Clock& clock) {
  const std::uint64_t now = clock.counter();
  if (state.last_dump != 0 && (now - state.last_dump) * kDumpsPerSecond < clock.frequency()) return;
  state.last_dump = now;
  char name[32];
  std::snprintf(name, sizeof name, "out_%05u.bmp", static_cast<unsigned>(state.dump_counter++));
  const std::string& folder = state.options.dump_folder;
  if (save_renderer_image(renderer, folder + "/" + name)) append_frame_log(folder.c_str(), name);
}

void trace_gap(Clock& clock) {
  const std::uint64_t now = clock.counter();
  ++state.presents;
  const double gap = state.previous_present == 0 ? 0.0 : ms_between(state.previous_present, now, clock.frequency());
  state.previous_present = now;
  if (state.presents == 1) {
    const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - process_start;
    std::fprintf(stderr, "gap-trace: first present %.1f ms after start\n", since.count());
  }
  const std::vector<enhance::UpscaleJob> jobs = enhance::take_upscale_jobs();
  if (gap <= state.options.gap_trace_ms) return;
  double upscale = 0;
  for (const auto& job : jobs) upscale += job.milliseconds;
  std::fprintf(stderr, "gap-trace: present %lu gap %.1f ms upscale %.1f ms", state.presents, gap, upscale);
  for (const auto& job : jobs) {
    if (job.milliseconds >= kTracedUpscaleMs ||
        static_cast<long long>(job.width) * job.height >= kTracedUpscalePixels) {
      std::fprintf(stderr, " [%dx%d x%d %.1f]", job.width, job.height, job.scale, job.milliseconds);
    }
  }
  std::fprintf(stderr, "\n");
}

}  // namespace

double parse_gap_trace_ms(const char* text) {
  if (text == nullptr) return 0;
  bool digits = false;
  bool point = false;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p >= '0' && *p <= '9') {
      digits = true;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      return 0;
    }
  }
  if (!digits) return 0;
  const double value = std::strtod(text, nullptr);
  return value > 0 ? value : 0;
}

void configure_present(const PresentOptions& options) {
  state.options = options;
  // A new configuration dumps its first frame and starts the gap trace afresh: the rate limit and the
  // presents count from here, and the counter readings of an earlier clock mean nothing to the one in
  // use now (a gap measured across two clocks could come out negative).
  state.last_dump = 0;
  state.presents = 0;
  state.previous_present = 0;
  enhance::gap_trace_on.store(options.gap_trace_ms > 0);
}

void present_renderer(SDL_Renderer* renderer) {
  Clock& clock = process_clock();
  if (!state.options.dump_folder.empty() && renderer != nullptr) dump_back_buffer(renderer, clock);
  const std::uint64_t before = clock.counter();
  SDL_RenderPresent(renderer);
  swap_ms_total += ms_between(before, clock.counter(), clock.frequency());
  if (state.options.gap_trace_ms > 0) trace_gap(clock);
}

void mark_gap_trace(const char* what) {
  if (state.options.gap_trace_ms > 0) std::fprintf(stderr, "gap-trace: %s from present %lu\n", what, state.presents + 1);
}

void append_frame_log(const char* folder, const char* file_name) {
  const std::string path = std::string(folder) + "/frames.txt";
  core::FilePtr file(std::fopen(path.c_str(), "a"));
  if (!file) return;
  std::fprintf(file.get(), "%s %llu\n", file_name, static_cast<unsigned long long>(process_clock().counter()));
}

}  // namespace vardoke::presentation
