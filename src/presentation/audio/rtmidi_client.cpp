// The host's MIDI system through RtMidi, and the audio system's real backends.
#include <RtMidi.h>

#include "presentation/audio/audio_backends.h"
#include "presentation/audio/fluid_synth.h"
#include "presentation/audio/mt32_synth.h"
#include "presentation/audio/synth_discovery.h"

namespace vardoke::presentation {
namespace {

// Runs f, turning the library's errors into ours.
template <typename F>
auto guarded(F&& f) -> decltype(f()) {
  // Converts only RtMidiError; any other exception passes through unchanged.
  try {
    return f();
  } catch (const RtMidiError& e) {
    throw MidiPortError(e.getMessage());
  }
}

class RtMidiClient : public MidiOutClient {
 public:
  // Constructing the object opens no port; port_count, port_name and open_port are meant to be
  // used before send.
  RtMidiClient() : out_(RtMidi::UNSPECIFIED, "RtMidi Output Client") {}
  unsigned port_count() override { return guarded([&] { return out_.getPortCount(); }); }
  std::string port_name(unsigned index) override { return guarded([&] { return out_.getPortName(index); }); }
  void open_port(unsigned index, const std::string& name) override {
    guarded([&] {
      out_.openPort(index, name);
      // Returns 0 so that guarded has a value to return for a call that yields nothing.
      return 0;
    });
  }
  void send(const std::uint8_t* bytes, std::size_t count) override {
    guarded([&] {
      out_.sendMessage(bytes, count);
      return 0;
    });
  }

 private:
  RtMidiOut out_;
};

}  // namespace

// Creating the RtMidiOut can itself throw, so the error is converted here as well as in each call.
std::unique_ptr<MidiOutClient> make_rtmidi_client() {
  try {
    return std::make_unique<RtMidiClient>();
  } catch (const RtMidiError& e) {
    throw MidiPortError(e.getMessage());
  }
}

// Bundles the real synthesizer, soundfont and MIDI factories. open_output is not set here.
AudioBackends system_audio_backends() {
  AudioBackends b;
  b.make_mt32 = [](const std::string& rom_dir, int rate, const std::string& model, const AudioEnvironment& env) {
    return make_mt32_synth(rom_dir, rate, model, env);
  };
  b.mt32_library_loads = [] { return mt32_library_loads(); };
  b.find_soundfont = [](const std::string& configured, const AudioEnvironment& env) {
    return find_soundfont(configured, env);
  };
  b.make_fluid = make_fluid_synth;
  b.make_midi_client = make_rtmidi_client;
  return b;
}

}  // namespace vardoke::presentation
