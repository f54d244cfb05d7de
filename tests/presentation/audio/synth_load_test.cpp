// A synthesizer made on a thread of its own: nothing waits for it, what it made is handed out once,
// and an owner that ends first leaves the thread to drop it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "presentation/audio/sfx_samples.h"
#include "presentation/audio/synth_load.h"
#include "recording_synth.h"

namespace vardoke::presentation {
namespace {

// A synthesizer that says when it is gone.
class MarkedSynth : public music_test::RecordingSynth {
 public:
  explicit MarkedSynth(std::shared_ptr<std::atomic<bool>> gone) : gone_(std::move(gone)) {}
  ~MarkedSynth() override { gone_->store(true); }

 private:
  std::shared_ptr<std::atomic<bool>> gone_;
};

// A load that is held until the test lets it go.
struct HeldMake {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::shared_ptr<std::atomic<bool>> gone = std::make_shared<std::atomic<bool>>(false);
  SynthLoad::Make make(bool makes) const {
    return [released = released, gone = gone, makes]() -> std::unique_ptr<PcmMidiSynth> {
      released.wait();
      if (!makes) return nullptr;
      return std::make_unique<MarkedSynth>(gone);
    };
  }
};

template <typename Done>
bool poll_until(const Done& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(SynthLoad, WhatTheThreadMadeIsTakenOnceWithoutWaiting) {
  constexpr int kRate = 11025;
  const struct {
    bool makes;
    int effects_rate;
    std::size_t effects;
  } cases[] = {{true, 0, 0}, {true, kRate, gm_sfx_specs().size()}, {false, kRate, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.makes << " " << c.effects_rate);
    HeldMake held;
    SynthLoad load(held.make(c.makes), c.effects_rate);
    EXPECT_FALSE(load.take().has_value());  // the thread is held: nothing yet, and no waiting for it
    held.release.set_value();
    std::optional<MadeSynth> made;
    ASSERT_TRUE(poll_until([&] { return (made = load.take()).has_value(); }));
    EXPECT_EQ(made->synth != nullptr, c.makes);
    EXPECT_EQ(made->effects.size(), c.effects);
    // Each effect is its hold and a 100 ms tail, at the rate asked for.
    if (c.effects > 0) {
      EXPECT_EQ(made->effects.at("SFX_HIT").size(), static_cast<std::size_t>(kRate * 150 / 1000 + kRate * 100 / 1000));
    }
    EXPECT_FALSE(load.take().has_value());
    EXPECT_FALSE(held.gone->load());  // what was taken lives with its taker
  }
}

// The owner ends while the thread is still held: its end does not wait (it would never come), and the
// thread, let go afterwards, drops the synthesizer it made.
TEST(SynthLoad, AnOwnerThatEndsFirstDoesNotWaitAndTheThreadDropsWhatItMade) {
  HeldMake held;
  { SynthLoad load(held.make(true), 11025); }
  held.release.set_value();
  EXPECT_TRUE(poll_until([&] { return held.gone->load(); }));
}

}  // namespace
}  // namespace vardoke::presentation
