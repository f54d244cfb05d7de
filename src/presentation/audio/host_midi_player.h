#pragma once
// Plays a converted song (a Standard MIDI File) to a host MIDI output port on a thread of its own,
// timed by the system clock, because a port has no audio buffer to pace it. The port stays open for
// the player's life. `host_mutex` guards the song; it is never held together with the mixer's lock.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "presentation/audio/midi_out_client.h"
#include "presentation/audio/midi_sequence.h"

namespace vardoke::presentation {

// Port names that mean an MT-32 (or its emulator) is listening, tried in this order.
inline constexpr const char* kPreferredMidiPorts[] = {"MT-32", "MT32", "MUNT", "CM-32", "CM32"};
bool is_preferred_midi_port(const std::string& name);

// Milliseconds of song one step plays at most; a longer stall drops the rest instead of rushing.
inline constexpr int kHostMidiMaxStepMs = 250;

class HostMidiPlayer {
 public:
  explicit HostMidiPlayer(MidiClientFactory make_client);
  ~HostMidiPlayer();
  HostMidiPlayer(const HostMidiPlayer&) = delete;
  HostMidiPlayer& operator=(const HostMidiPlayer&) = delete;

  // Opens `midi_port` by exact name, else the first preferred port, else port 0; true when open.
  [[nodiscard]] bool open(const std::string& midi_port);
  // One short message when a client exists; data bytes are masked to 7 bits, errors ignored.
  void send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
  // Replaces the song and starts the player thread; false when the song does not read. Without a port
  // nothing plays; a thread that cannot start is reported here.
  bool play(const std::vector<std::uint8_t>& smf);
  // Replaces the song without starting the thread (play's first half); true when it has events.
  [[nodiscard]] bool load(const std::vector<std::uint8_t>& smf);
  // Stops the thread, forgets the song and switches every channel's notes off.
  void stop();
  // Plays `ms` milliseconds of the song (the thread's step, under host_mutex).
  void step(int ms);

  bool port_open = false;
  std::string port_name;
  bool playing() const { return thread.joinable(); }

 private:
  void run();

  MidiClientFactory make_client;
  std::unique_ptr<MidiOutClient> out;
  std::thread thread;
  std::atomic<bool> running{false};
  std::mutex host_mutex;
  MidiSequence sequence;  // its carry counts milliseconds
  bool has_song = false;
};

}  // namespace vardoke::presentation
