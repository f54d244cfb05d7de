#include "presentation/audio/synth_load.h"

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "presentation/audio/sfx_samples.h"

namespace vardoke::presentation {

// Held by the owner and by the thread; whichever lets go last frees it, with what was made.
struct SynthLoad::Shared {
  std::mutex mutex;
  bool done = false;  // under mutex
  MadeSynth made;     // under mutex, once done
  std::atomic<bool> abandoned{false};
};

void SynthLoad::make_and_hand_over(const std::shared_ptr<Shared>& shared, const Make& make, int effects_rate) {
  MadeSynth made;
  made.synth = make();
  // Nobody takes the effects of an abandoned load: they are not rendered.
  if (made.synth && effects_rate > 0 && !shared->abandoned.load()) {
    for (const GmSfxSpec& spec : gm_sfx_specs()) made.effects[spec.name] = render_gm_sfx(*made.synth, spec, effects_rate);
    // Else their ring would be heard the moment the synthesizer is taken up, alone, long before a song.
    silence_after_sfx(*made.synth, effects_rate);
  }
  std::lock_guard lock(shared->mutex);
  shared->made = std::move(made);
  shared->done = true;
}

SynthLoad::SynthLoad(Make make, int effects_rate) : shared_(std::make_shared<Shared>()) {
  try {
    std::thread([shared = shared_, make, effects_rate] { make_and_hand_over(shared, make, effects_rate); }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the load is made here, as it would have been without one.
    make_and_hand_over(shared_, make, effects_rate);
  }
}

SynthLoad::~SynthLoad() { shared_->abandoned.store(true); }

std::optional<MadeSynth> SynthLoad::take() {
  std::unique_lock lock(shared_->mutex, std::try_to_lock);
  // Held only while the thread hands its result over: finished soon, and asked again.
  if (!lock.owns_lock() || !shared_->done) return std::nullopt;
  shared_->done = false;
  return std::move(shared_->made);
}

}  // namespace vardoke::presentation
