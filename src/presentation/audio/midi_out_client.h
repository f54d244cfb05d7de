#pragma once
// A host MIDI output client as the host MIDI player sees it: ports by index and name, one opened port,
// raw short messages. The RtMidi client implements it; tests use a fake, since build machines have no
// MIDI system. Every operation may throw MidiPortError.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vardoke::presentation {

class MidiPortError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MidiOutClient {
 public:
  virtual ~MidiOutClient() = default;
  virtual unsigned port_count() = 0;
  virtual std::string port_name(unsigned index) = 0;
  virtual void open_port(unsigned index, const std::string& name) = 0;
  virtual void send(const std::uint8_t* bytes, std::size_t count) = 0;
};

// Makes a client named "RtMidi Output Client"; throws MidiPortError when the host has no MIDI system.
using MidiClientFactory = std::function<std::unique_ptr<MidiOutClient>()>;

// The names of all output ports, in port order; an error ends the list with the names gathered so far.
std::vector<std::string> list_midi_output_ports(const MidiClientFactory& make_client);

}  // namespace vardoke::presentation
