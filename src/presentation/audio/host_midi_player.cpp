/*
 * Drives a host MIDI output port. `open` picks a port through a client from the factory; `play`
 * loads a song into a MidiSequence under host_mutex, then starts a thread whose `run` loop
 * measures elapsed wall-clock milliseconds and calls `step`. `step` feeds the sequence through a
 * PortSink, which forwards each message to `send`, so the sequence code written for PCM
 * synthesizers also drives the port. `stop` clears `running`, joins the thread, then sends
 * all-notes-off on all 16 channels; the destructor calls it, so the thread is joined before the
 * player goes away.
 */
#include "presentation/audio/host_midi_player.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>

#include "presentation/audio/smf_loader.h"

namespace vardoke::presentation {
namespace {

// Control change status for channel 0; the channel number is added to it. Controller 123 is the
// MIDI all-notes-off controller.
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kAllNotesOff = 123;

// Lets the MIDI event sequence send to the port as it sends to a synthesizer.
class PortSink : public PcmMidiSynth {
 public:
  explicit PortSink(HostMidiPlayer& player) : player_(player) {}
  void send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override { player_.send(status, data1, data2); }
  // The port makes the sound itself, so nothing is rendered; only `send` matters.
  void render(int, std::int16_t*) override {}

 private:
  // A reference, so a sink must not outlive its player; `step` builds one on the stack for each
  // call.
  HostMidiPlayer& player_;
};

}  // namespace

bool is_preferred_midi_port(const std::string& name) {
  for (const char* wanted : kPreferredMidiPorts) {
    // A substring test, so a port named "Port MT-32 A" matches "MT-32".
    if (name.find(wanted) != std::string::npos) return true;
  }
  return false;
}

std::vector<std::string> list_midi_output_ports(const MidiClientFactory& make_client) {
  std::vector<std::string> names;
  try {
    // The factory may return null or throw MidiPortError; either way the names gathered so far are
    // returned, possibly none.
    std::unique_ptr<MidiOutClient> client = make_client();
    if (!client) return names;
    const unsigned count = client->port_count();
    for (unsigned i = 0; i < count; ++i) names.push_back(client->port_name(i));
  } catch (const MidiPortError&) {
  }
  return names;
}

HostMidiPlayer::HostMidiPlayer(MidiClientFactory factory) : make_client(std::move(factory)) {}

HostMidiPlayer::~HostMidiPlayer() { stop(); }

bool HostMidiPlayer::open(const std::string& midi_port) {
  // A second call keeps the port already open, even if `midi_port` names a different one.
  if (port_open) return true;
  try {
    out.reset();
    out = make_client ? make_client() : nullptr;
    const unsigned count = out ? out->port_count() : 0;
    if (count == 0) {
      std::fprintf(stderr,
                   "host-midi: no MIDI output ports found.  Connect a MIDI device, run MUNT, or create a "
                   "virtual MIDI port (CoreMIDI / ALSA seq).\n");
      out.reset();
      return false;
    }
    std::vector<std::string> names;
    // The names are read once, so the search and `port_name` use the same list.
    for (unsigned i = 0; i < count; ++i) names.push_back(out->port_name(i));
    int chosen = -1;
    if (!midi_port.empty()) {
      // The exact, case-sensitive name is required, and the first match wins.
      for (unsigned i = 0; i < count && chosen < 0; ++i) {
        if (names[i] == midi_port) chosen = static_cast<int>(i);
      }
      if (chosen < 0) {
        std::fprintf(stderr, "host-midi: port \"%s\" not found; falling back to the default port.\n", midi_port.c_str());
      }
    }
    // The outer loop follows the preference order, so with ports {"A MUNT", "B MT-32"} index 1 is
    // chosen, because "MT-32" is tried first. The inner loops do nothing once a port is chosen.
    for (const char* wanted : kPreferredMidiPorts) {
      for (unsigned i = 0; i < count && chosen < 0; ++i) {
        if (names[i].find(wanted) != std::string::npos) chosen = static_cast<int>(i);
      }
    }
    if (chosen < 0) chosen = 0;
    // If this throws, `port_open` stays false and the client is dropped in the catch.
    out->open_port(static_cast<unsigned>(chosen), "RtMidi Output");
    port_name = names[static_cast<std::size_t>(chosen)];
    port_open = true;
    return true;
  } catch (const MidiPortError& e) {
    std::fprintf(stderr, "host-midi: failed to open port: %s\n", e.what());
    out.reset();
    return false;
  }
}

void HostMidiPlayer::send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  if (!out) return;
  // A port passes data bytes on as they are: a top bit set would read as a new status.
  const std::uint8_t bytes[3] = {status, static_cast<std::uint8_t>(data1 & 0x7F), static_cast<std::uint8_t>(data2 & 0x7F)};
  // Program change (0xC0-0xCF) and channel pressure (0xD0-0xDF) have one data byte, so two bytes
  // are sent; every other status sends three.
  const bool two_bytes = status >= 0xC0 && status <= 0xDF;
  try {
    // A failing port loses the message but does not end playback.
    out->send(bytes, two_bytes ? 2 : 3);
  } catch (const MidiPortError&) {
  }
}

bool HostMidiPlayer::play(const std::vector<std::uint8_t>& smf) {
  if (!port_open) return true;
  // Joins any earlier thread and silences the port before `load` replaces the sequence.
  stop();
  if (!load(smf)) return false;
  // Set before the thread starts, so `run`'s loop does not exit at once.
  running = true;
  try {
    thread = std::thread([this] { run(); });
  } catch (const std::system_error& e) {
    // The song is dropped, but true is still returned; the failure shows only in the message.
    running = false;
    std::lock_guard lock(host_mutex);
    has_song = false;
    std::fprintf(stderr, "host-midi: could not start the player thread (%s); no music\n", e.what());
  }
  return true;
}

bool HostMidiPlayer::load(const std::vector<std::uint8_t>& smf) {
  std::lock_guard lock(host_mutex);
  // `reset` restores the defaults (division 96, tempo 500000, position 0) before `load_smf` fills
  // the sequence.
  sequence.reset();
  has_song = load_smf(sequence, smf);
  return has_song;
}

void HostMidiPlayer::stop() {
  running = false;
  // `run` checks `running` on each turn, so the join waits for at most one step and one sleep.
  if (thread.joinable()) thread.join();
  {
    std::lock_guard lock(host_mutex);
    // Cleared only after the join, when no step can be running.
    has_song = false;
  }
  if (port_open) {
    for (int channel = 0; channel < 16; ++channel) send(static_cast<std::uint8_t>(kControlChange + channel), kAllNotesOff, 0);
  }
}

void HostMidiPlayer::step(int ms) {
  std::lock_guard lock(host_mutex);
  if (!has_song || sequence.events.empty()) return;
  PortSink sink(*this);
  // Milliseconds stand for frames at 1000 frames a second: the sequence's carry counts milliseconds.
  sequence.advance(std::min(ms, kHostMidiMaxStepMs), 1000, sink);
}

void HostMidiPlayer::run() {
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  while (running) {
    const auto now = clock::now();
    // Truncated to whole milliseconds: with 3.7 ms elapsed, 3 are played and `last` moves on by 3,
    // so 0.7 ms waits for the next turn.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
    if (ms > 0) {
      step(static_cast<int>(std::min<long long>(ms, kHostMidiMaxStepMs)));
      // Within the step limit the part below a millisecond carries over; after a longer stall the
      // song falls behind the clock instead of rushing to catch up.
      if (ms <= kHostMidiMaxStepMs) {
        last += std::chrono::milliseconds(ms);
      } else {
        last = now;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } else {
      // Less than a millisecond has passed, so the loop sleeps without stepping.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
}

}  // namespace vardoke::presentation
