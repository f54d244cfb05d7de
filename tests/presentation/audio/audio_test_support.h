#pragma once
// Helpers for tests of the audio system: SDL's disk driver writing into a temporary folder, stand-in
// synthesizers, and waiting for the audio thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "presentation/audio/sdl_audio.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace vardoke::presentation::audio_test {

// SDL's disk driver, writing what it plays to `file`, as fast as it can.
struct DiskDriver {
  explicit DiskDriver(const std::string& file)
      : driver("SDL_AUDIODRIVER", "disk"), out("SDL_DISKAUDIOFILE", file), delay("SDL_DISKAUDIODELAY", "0") {}
  testkit::ScopedEnv driver, out, delay;
};

// Waits (bounded) until the mixer has run `count` more times; false when it did not.
inline bool wait_for_mixes(const SdlAudio& audio, std::uint64_t count) {
  const std::uint64_t target = audio.stat_callbacks.load() + count;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (audio.stat_callbacks.load() < target) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

// Polls (bounded) until a SoundFont loading beside the audio system has been taken up, as the event
// pumps take it up; false when it was not. A real SoundFont on a loaded machine, or under the
// sanitizers, may take many seconds.
inline bool wait_for_synth_load(SdlAudio& audio) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
  for (audio.take_loaded_synth(); audio.synth_loading(); audio.take_loaded_synth()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Renders a constant level on both channels; counts messages.
class ConstantSynth : public PcmMidiSynth {
 public:
  explicit ConstantSynth(std::int16_t level = 1000) : level_(level) {}
  void send(std::uint8_t, std::uint8_t, std::uint8_t) override { ++messages; }
  ~ConstantSynth() override {
    if (on_destroy) on_destroy();
  }
  void render(int frames, std::int16_t* out) override {
    for (int i = 0; i < 2 * frames; ++i) out[i] = level_;
    if (on_render) on_render();
  }
  std::atomic<int> messages{0};
  std::function<void()> on_render;
  std::function<void()> on_destroy;

 private:
  std::int16_t level_;
};

inline AudioConfig offline_config(const std::string& music = "none", const std::string& sfx = "none") {
  AudioConfig c;
  c.offline = true;
  c.music_device = music;
  c.sfx_backend = sfx;
  return c;
}

}  // namespace vardoke::presentation::audio_test
