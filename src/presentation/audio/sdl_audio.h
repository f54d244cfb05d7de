#pragma once
// The one audio object of a run: the SDL output device, the music backend chosen at construction
// (AdLib FM, an in-process MIDI synthesizer or a host MIDI port) and the bank of sound effects, mixed
// on SDL's audio thread into 16-bit stereo. Without a device it runs silent; it never throws for
// audio trouble. `mixer_mutex` guards everything the mixer reads and is held by the mixer for a whole
// buffer; `fade` and `device` are atomics. A removed output device is noted by the event watch and
// reopened by the main thread from the next event pump (or its next call into this object, whichever
// comes first); while no device opens it tries again once a second. A SoundFont loads on a thread of
// its own (SynthLoad) that nothing waits for; the pumps and the calls take it up the same way.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/voc.h"
#include "presentation/audio/audio_backends.h"
#include "presentation/audio/audio_config.h"
#include "presentation/audio/host_midi_player.h"
#include "presentation/audio/midi_sequence.h"
#include "presentation/audio/opl_music_player.h"
#include "presentation/audio/peak_limiter.h"
#include "presentation/audio/synth_load.h"

union SDL_Event;

namespace vardoke::presentation {

struct SfxVoice {
  const std::vector<std::int16_t>* samples = nullptr;  // a node of sfx_bank: it does not move
  std::size_t position = 0;
};

class SdlAudio {
 public:
  explicit SdlAudio(const AudioConfig& config);
  SdlAudio(const AudioConfig& config, AudioBackends backends);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Fills `frames` interleaved stereo frames: music, then the effects; capture and statistics.
  void mix(std::int16_t* out, int frames);
  void play_sfx(const std::string& name);
  // Voice limit and gains: (enhanced, -1, -1) resets both gains to the mode's defaults; a single
  // volume of 0 or more replaces its gain and the other keeps its current value.
  void set_mix(bool enhanced, float music_volume, float sfx_volume);
  // The music and effects gains as the mixer uses them now (1.0 is full volume).
  struct Gains {
    float music = 1.0f;
    float sfx = 1.0f;
  };
  Gains gains();
  // The gains that (enhanced, -1, -1) resets to, which play until the player sets a volume.
  static Gains default_gains(bool enhanced);
  void play_song(const std::vector<std::uint8_t>& mdi, int song_id);
  // Blocking 16-step fade of the music to silence (no waits in an unthrottled run). Each step waits
  // through `fade_wait` when it is set; its false stops the music at once and ends the fade.
  void fade_out_music();
  void stop_music();
  // Renders a song without a device: an MDI for AdLib music, else a Standard MIDI file for the
  // synthesizer. Empty for a negative count or a song the backend cannot read.
  [[nodiscard]] std::vector<std::int16_t> render_offline(const std::vector<std::uint8_t>& song, int frames);
  // A SoundFont still loading counts: it ends in a synthesizer or in the chain's fallback.
  bool has_music_backend() const {
    return opl_music != nullptr || synth != nullptr || host_music || synth_loading();
  }
  bool music_fell_back() const { return fell_back; }
  bool music_is_gm() const { return backend_name == "gm-builtin" || backend_name == "gm-host"; }

  // Effects (the bank is filled once per setup: the backend's pre-render, then the recordings).
  using MemberLookup = std::function<const std::vector<std::uint8_t>*(const std::string& name)>;
  // Decodes the three VOC recordings; a VocError (or an empty lookup) reaches the caller.
  void load_sfx_bank(const MemberLookup& lookup);
  void add_dac_sfx(const std::string& name, const formats::VocBlock& block);
  void prerender_opl_sfx();
  void prerender_synth_sfx();

  // Backend selection, run by the constructor.
  void select_music_device(const std::string& music_device, const std::string& rom_dir, const std::string& soundfont,
                           const std::string& midi_port, const std::string& mt32_model, bool music_auto_gm);
  void select_sfx_backend(std::string value);
  // A SoundFont loads on a thread of its own, and nothing waits for it: until it is taken up the music
  // is silent, a song asked for is kept and starts once it is (a stop or a fade forgets it), and the
  // effects play from what is ready. Takes the loaded synthesizer up when its thread is done, and ends
  // the selection held back for it (the rest of the music chain when it failed, the effects backend);
  // never waits. Every call that plays music or effects runs it first, and so do the event pumps.
  void take_loaded_synth();
  bool synth_loading() const { return pending_.load != nullptr; }
  // Prints "audio: music backend = NAME" for the backend that plays the songs: at once when the choice
  // is made, else when the SoundFont still loading has loaded or given way to its fallback.
  void announce_music_backend();
  bool route_music_to_host(const char* name, const std::string& midi_port);
  void start_opl_music();
  void explain_music_failure(const std::string& requested, const std::string& rom_dir) const;

  // The event watch's side: records the removal of an output device (any thread, no locks).
  void note_device_removed() { device_removed.store(true); }
  // Closes the device when a removal was noted and opens the default one, at once and then once a
  // second while that fails; one line when no device opens, one when a device is open again. `now_ms`
  // is the time in milliseconds (any origin, never going back). The event pumps run it each frame.
  void keep_device(std::uint64_t now_ms);
  // keep_device at SDL's time; every public operation calls it first.
  void handle_device_loss();
  // Whether a lost device is still to be opened again.
  bool reopen_pending() const { return reopen_pending_; }

  std::atomic<std::uint32_t> device{0};
  int rate = 48000;
  int frames = 2048;
  bool watch_installed = false;
  std::map<std::string, std::vector<std::int16_t>> sfx_bank;
  std::mutex mixer_mutex;
  std::vector<SfxVoice> voices;
  std::vector<std::int32_t> bus;  // music and effects summed before the limiter; sized with the device
  PeakLimiter limiter;
  int max_voices = 1;
  float music_gain = 1.0f;
  float sfx_gain = 1.0f;
  std::unique_ptr<OplMusicPlayer> opl_music;
  std::unique_ptr<PcmMidiSynth> synth;
  MidiSequence sequence;
  HostMidiPlayer host;
  bool host_music = false;
  std::string backend_name = "none";
  bool synth_sfx = false;
  bool opl_sfx = false;
  bool sfx_off = false;
  bool fell_back = false;
  std::atomic<float> fade{1.0f};
  // A scripted run (a timedemo): the music's fade takes its steps without waiting. Set once by the
  // session that opens the audio; read on the main thread only.
  bool unthrottled = false;
  // How a step of the music's fade waits its milliseconds: true once they have passed, false when the
  // run is stopping (a close or a signal), which must not wait out the fade. Empty: a plain delay.
  // Set once by the session that opens the audio; called on the main thread only.
  std::function<bool(std::uint32_t ms)> fade_wait;
  std::atomic<std::uint64_t> stat_callbacks{0};
  std::atomic<std::uint64_t> stat_overruns{0};
  std::uint64_t stat_worst_mix_ns = 0;
  std::uint64_t stat_worst_lock_wait_ns = 0;
  std::string capture_path;
  std::vector<std::int16_t> capture;
  std::uint64_t capture_t0 = 0;

 private:
  [[nodiscard]] bool open_device();
  void write_capture();
  void silence_synth();
  // The music chain after the in-process synthesizers.
  void select_after_synth(const std::string& device, const std::string& rom_dir, const std::string& midi_port);

  // Starts the SoundFont load that the music selection found, once the effects backend is known.
  void start_synth_load();

  // A SoundFont loading on its own thread, and the choices that wait for it.
  struct PendingSynth {
    std::string soundfont;  // found by the music selection; the load starts after the effects selection
    std::unique_ptr<SynthLoad> load;
    std::string device, rom_dir, midi_port;
    std::string sfx_backend;  // an effects choice that depends on the synthesizer; empty for one made at once
    // The song asked for while it loads: its MDI and id.
    std::optional<std::pair<std::vector<std::uint8_t>, int>> song;
  };
  PendingSynth pending_;
  // The General MIDI effects the load rendered; prerender_synth_sfx takes them instead of rendering.
  std::map<std::string, std::vector<std::int16_t>> loaded_effects_;
  bool announce_pending_ = false;

  AudioBackends backends;
  AudioEnvironment env;
  bool sdl_started = false;
  std::atomic<bool> device_removed{false};
  bool chore_added_ = false;
  bool reopen_pending_ = false;
  bool loss_said_ = false;
  std::uint64_t next_reopen_ms_ = 0;
};

// SDL's callback: userdata is the SdlAudio.
void audio_callback(void* userdata, std::uint8_t* stream, int length);
// SDL event watch: notes the removal of an output device; returns 0.
int on_audio_device_event(void* userdata, SDL_Event* event);

}  // namespace vardoke::presentation
