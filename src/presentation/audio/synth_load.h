#pragma once
// A synthesizer made on a thread of its own, for one that takes seconds to make (a General MIDI
// SoundFont of a hundred megabytes and more, on a slow disk or a busy machine). Nobody ever waits for
// it: the owner asks, without blocking, whether it is made and takes it once it is. An owner that ends
// first (a quit, an audio reopen) only gives up its share; the thread, detached, then throws away what
// it made by itself, and a program that ends while it is still reading ends at once.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "presentation/audio/pcm_midi_synth.h"

namespace vardoke::presentation {

struct MadeSynth {
  std::unique_ptr<PcmMidiSynth> synth;  // none when it could not be made
  // The General MIDI effects rendered through it before anything else played on it (mono samples by
  // effect name), when they were asked for and the synthesizer was made.
  std::map<std::string, std::vector<std::int16_t>> effects;
};

class SynthLoad {
 public:
  using Make = std::function<std::unique_ptr<PcmMidiSynth>()>;

  // Starts `make` on a detached thread. With `effects_rate` above 0 the General MIDI effects are
  // rendered through the new synthesizer there too, at that rate, so that taking it costs nothing.
  SynthLoad(Make make, int effects_rate);
  // Gives up the load without waiting for it.
  ~SynthLoad();
  SynthLoad(const SynthLoad&) = delete;
  SynthLoad& operator=(const SynthLoad&) = delete;

  // What the thread made, once it has finished; nothing while it still works. Never waits. The result
  // is handed out once.
  [[nodiscard]] std::optional<MadeSynth> take();

 private:
  struct Shared;
  // The thread's work: make, render the effects, hand the result over.
  static void make_and_hand_over(const std::shared_ptr<Shared>& shared, const Make& make, int effects_rate);
  std::shared_ptr<Shared> shared_;
};

}  // namespace vardoke::presentation
