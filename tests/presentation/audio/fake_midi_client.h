/*
 * Imitates the host MIDI system for tests: FakeMidiHost holds port names, two failure switches and
 * a record of the opened port and of each sent message, and its factory makes FakeMidiClient
 * objects that work on that host by reference, so the host must outlive them. Sends append under
 * sent_mutex, so a playback thread and the test can share the record, and messages() returns a
 * copy taken under the same lock.
 */
#pragma once
// A host MIDI client for tests: named ports, the bytes sent, and errors on demand.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "presentation/audio/midi_out_client.h"

namespace vardoke::presentation::music_test {

struct FakeMidiHost {
  std::vector<std::string> ports;
  bool fail_to_open = false;
  bool no_midi_system = false;
  // Stays -1 until an open succeeds, then holds the index given to open_port.
  int opened = -1;
  std::string opened_as;
  std::mutex sent_mutex;
  std::vector<std::vector<std::uint8_t>> sent;

  std::vector<std::vector<std::uint8_t>> messages() {
    std::lock_guard lock(sent_mutex);
    return sent;
  }
  MidiClientFactory factory();
};

class FakeMidiClient : public MidiOutClient {
 public:
  explicit FakeMidiClient(FakeMidiHost& host) : host_(host) {}
  unsigned port_count() override { return static_cast<unsigned>(host_.ports.size()); }
  std::string port_name(unsigned index) override { return host_.ports.at(index); }
  void open_port(unsigned index, const std::string& name) override {
    if (host_.fail_to_open) throw MidiPortError("port busy");
    host_.opened = static_cast<int>(index);
    host_.opened_as = name;
  }
  void send(const std::uint8_t* bytes, std::size_t count) override {
    std::lock_guard lock(host_.sent_mutex);
    host_.sent.emplace_back(bytes, bytes + count);
  }

 private:
  FakeMidiHost& host_;
};

inline MidiClientFactory FakeMidiHost::factory() {
  return [this]() -> std::unique_ptr<MidiOutClient> {
    // Checked on every factory call, so a test can make creating a client throw.
    if (no_midi_system) throw MidiPortError("no sequencer");
    return std::make_unique<FakeMidiClient>(*this);
  };
}

}  // namespace vardoke::presentation::music_test
