// A Standard MIDI File played as the game plays a converted song: through the host MIDI player to a
// port (steps of milliseconds, as its thread takes them) and through the event sequence to an
// in-process synthesizer (buffers of samples, as the mixer asks), each for a bounded number of steps
// and messages. Whatever the file holds, what reaches the port or the synthesizer is the song's
// channel messages in their order, pass after pass, each pass closed by the sixteen all-notes-off
// controllers; a port never sees a data byte with its top bit set, and no step sends more than the
// sequence's per-call bound.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "presentation/audio/host_midi_player.h"
#include "presentation/audio/midi_out_client.h"
#include "presentation/audio/midi_sequence.h"
#include "presentation/audio/smf_loader.h"

namespace {

using namespace vardoke::presentation;

constexpr int kMaxSteps = 32;
constexpr std::size_t kMaxMessages = 8192;
constexpr std::size_t kMaxPerStep = MidiSequence::kMaxSendsPerAdvance + 16;

// Follows the song through its passes and traps on any message out of turn.
class SongFollower {
 public:
  SongFollower(const std::vector<MidiEvent>& events, bool masked) : events_(events), masked_(masked) {}

  void take(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, std::size_t count) {
    ++messages;
    ++step_messages;
    if (masked_ && ((data1 | data2) & 0x80) != 0) __builtin_trap();
    if (notes_off_ == 0) {
      while (next_ < events_.size() && events_[next_].tempo != 0) ++next_;
      if (next_ == events_.size()) {
        notes_off_ = 16;
        next_ = 0;
      }
    }
    if (notes_off_ > 0) {
      const int channel = 16 - notes_off_--;
      if (status != 0xB0 + channel || data1 != 123 || data2 != 0) __builtin_trap();
      if (count != 3) __builtin_trap();
      return;
    }
    const MidiEvent& e = events_[next_++];
    const std::uint8_t mask = masked_ ? 0x7F : 0xFF;
    const bool two_bytes = status >= 0xC0 && status <= 0xDF;
    if (status != e.status || data1 != (e.data1 & mask)) __builtin_trap();
    if (masked_ && count != (two_bytes ? 2u : 3u)) __builtin_trap();
    if (!(masked_ && two_bytes) && data2 != (e.data2 & mask)) __builtin_trap();
  }

  // Called after each step of the player.
  void end_step() {
    if (step_messages > kMaxPerStep) __builtin_trap();
    step_messages = 0;
  }

  std::size_t messages = 0;

 private:
  const std::vector<MidiEvent>& events_;
  bool masked_;
  std::size_t next_ = 0;
  int notes_off_ = 0;
  std::size_t step_messages = 0;
};

SongFollower* port_follower = nullptr;

// One port that hands what it is sent to the follower of the current input.
class RecordingPort : public MidiOutClient {
 public:
  unsigned port_count() override { return 1; }
  std::string port_name(unsigned) override { return "MT-32 test port"; }
  void open_port(unsigned, const std::string&) override {}
  void send(const std::uint8_t* bytes, std::size_t count) override {
    if (count < 2 || count > 3) __builtin_trap();
    if (port_follower != nullptr) port_follower->take(bytes[0], bytes[1], count == 3 ? bytes[2] : 0, count);
  }
};

class RecordingSynth : public PcmMidiSynth {
 public:
  explicit RecordingSynth(SongFollower& follower) : follower_(follower) {}
  void send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override {
    if (status < 0x80 || status >= 0xF0) __builtin_trap();  // channel messages only
    follower_.take(status, data1, data2, 3);
  }
  void render(int, std::int16_t*) override {}

 private:
  SongFollower& follower_;
};


// Milliseconds per step of the port's thread: a busy machine's uneven steps, and one stall.
constexpr int kStepMs[] = {1, 2, 16, 3, 50, 1000, 0, 7, 250, 33};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> smf(data, data + size);
  MidiSequence song;
  const bool loaded = load_smf(song, smf);
  if (loaded == song.events.empty()) __builtin_trap();

  // A player of each input's own: one kept between inputs held the last song, and the input that
  // allocated it counted as a possible leak, which libFuzzer checks by running the input again.
  HostMidiPlayer port([] { return std::make_unique<RecordingPort>(); });
  if (!port.open("")) __builtin_trap();
  if (port.load(smf) != loaded) __builtin_trap();
  if (loaded) {
    SongFollower follower(song.events, true);
    port_follower = &follower;
    for (int step = 0; step < kMaxSteps && follower.messages < kMaxMessages; ++step) {
      port.step(kStepMs[step % std::size(kStepMs)]);
      follower.end_step();
    }
    port_follower = nullptr;

    SongFollower mixer(song.events, false);
    RecordingSynth synth(mixer);
    for (int step = 0; step < kMaxSteps && mixer.messages < kMaxMessages; ++step) {
      song.advance(step % 3 == 2 ? 4096 : 512, 48000, synth);
      mixer.end_step();
    }
  }
  return 0;
}
