#include "presentation/audio/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstdio>

#include "core/pump_chores.h"
#include "presentation/audio/mdi_to_smf.h"
#include "presentation/audio/smf_loader.h"
#include "presentation/audio/wav_file.h"

namespace vardoke::presentation {
namespace {

constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;
constexpr int kMinFrames = 64;
constexpr int kMaxFrames = 16384;
constexpr int kFadeSteps = 16;
constexpr Uint32 kFadeStepMs = 111;
constexpr int kOfflineBlock = 1024;
// Channel-mode controllers: every voice cut at once, and the controllers back to their defaults.
constexpr std::uint8_t kAllSoundOff = 120;
constexpr std::uint8_t kResetAllControllers = 121;
// Below this the music is scaled; at or above it, left bit-exact.
constexpr float kUnityGain = 0.999f;
// The capture stops growing where the WAV size fields end.
constexpr std::size_t kCaptureMaxSamples = kWavMaxDataBytes / 2;


std::uint64_t nanoseconds(Uint64 counts, Uint64 frequency) { return counts * 1000000000ull / frequency; }

// How often a lost device is looked for again while none opens.
constexpr std::uint64_t kReopenIntervalMs = 1000;

void pump_chore(void* owner) {
  auto* audio = static_cast<SdlAudio*>(owner);
  audio->handle_device_loss();
  audio->take_loaded_synth();
}

// A song that does not read would otherwise just leave the music silent.
void say_song_not_played(int song_id) {
  std::fprintf(stderr, "audio: song %d could not be read; no music plays until the next song\n", song_id);
}

}  // namespace

SdlAudio::SdlAudio(const AudioConfig& config) : SdlAudio(config, system_audio_backends()) {}

SdlAudio::SdlAudio(const AudioConfig& config, AudioBackends backends_)
    : host(backends_.make_midi_client), backends(std::move(backends_)), env(config.env) {
  if (config.audio_rate >= kMinRate && config.audio_rate <= kMaxRate) rate = config.audio_rate;
  if (config.audio_buffer >= kMinFrames && config.audio_buffer <= kMaxFrames) {
    frames = static_cast<int>(std::bit_floor(static_cast<unsigned>(config.audio_buffer)));
  }
  if (env.audio_capture) capture_path = *env.audio_capture;
  limiter.set_rate(rate);
  // An offline object only renders: it needs no sound driver, so the render tool works anywhere.
  if (!config.offline) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::fprintf(stderr, "audio: SDL audio init failed (%s) — running silent\n", SDL_GetError());
      return;
    }
    sdl_started = true;
    if (!open_device()) {
      std::fprintf(stderr, "audio: could not open an audio device (%s) — running silent\n", SDL_GetError());
      return;
    }
    SDL_AddEventWatch(on_audio_device_event, this);
    watch_installed = true;
    chore_added_ = core::add_pump_chore(pump_chore, this);
  }
  select_music_device(config.music_device, config.rom_dir, config.soundfont, config.midi_port, config.mt32_model,
                      config.music_auto_gm);
  select_sfx_backend(config.sfx_backend);
  start_synth_load();
  if (device != 0) SDL_PauseAudioDevice(device, 0);
}

bool SdlAudio::open_device() {
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16LSB;
  want.channels = 2;
  want.samples = static_cast<Uint16>(frames);
  want.callback = audio_callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID id =
      backends.open_output ? backends.open_output(want, have) : SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) return false;
  rate = have.freq;
  limiter.set_rate(rate);
  bus.resize(2 * static_cast<std::size_t>(have.samples));
  device = id;
  return true;
}

SdlAudio::~SdlAudio() {
  if (host_music) host.stop();
  if (watch_installed) SDL_DelEventWatch(on_audio_device_event, this);
  if (chore_added_) core::remove_pump_chore(pump_chore, this);
  if (const std::uint32_t id = device.exchange(0); id != 0) {
    SDL_PauseAudioDevice(id, 1);
    SDL_CloseAudioDevice(id);
  }
  if (!capture_path.empty()) write_capture();
  if (env.audio_stats && stat_callbacks != 0) {
    std::fprintf(stderr,
                 "audio-stats: callbacks=%llu overruns=%llu worst_mix=%.3fms worst_lock_wait=%.3fms budget=%.3fms\n",
                 static_cast<unsigned long long>(stat_callbacks.load()),
                 static_cast<unsigned long long>(stat_overruns.load()), stat_worst_mix_ns / 1e6,
                 stat_worst_lock_wait_ns / 1e6, frames * 1000.0 / rate);
  }
  if (sdl_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::write_capture() {
  if (rate < 1 || !write_wav(capture_path, capture, rate)) {
    std::fprintf(stderr, "audio-capture: could not write %s\n", capture_path.c_str());
    return;
  }
  if (std::FILE* sync = std::fopen((capture_path + ".sync").c_str(), "w")) {
    std::fprintf(sync, "rate %d\nperf_freq %llu\nt0 %llu\n", rate,
                 static_cast<unsigned long long>(SDL_GetPerformanceFrequency()),
                 static_cast<unsigned long long>(capture_t0));
    std::fclose(sync);
  }
  std::fprintf(stderr, "audio-capture: %.1f s at %d Hz -> %s\n", capture.size() / 2.0 / rate, rate,
               capture_path.c_str());
}

void audio_callback(void* userdata, std::uint8_t* stream, int length) {
  static_cast<SdlAudio*>(userdata)->mix(reinterpret_cast<std::int16_t*>(stream), length / 4);
}

void SdlAudio::mix(std::int16_t* out, int n) {
  if (n <= 0) return;
  const Uint64 start = SDL_GetPerformanceCounter();
  std::unique_lock lock(mixer_mutex, std::try_to_lock);
  if (!lock.owns_lock()) lock.lock();
  const Uint64 locked = SDL_GetPerformanceCounter();
  const std::size_t count = 2 * static_cast<std::size_t>(n);

  if (synth) {
    if (!sequence.events.empty()) sequence.advance(n, rate, *synth);
    synth->render(n, out);
  } else if (opl_music) {
    opl_music->render(n, out);
  } else {
    std::fill(out, out + count, std::int16_t{0});
  }
  const float g = fade.load(std::memory_order_relaxed) * music_gain;
  if (g < kUnityGain) {
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::int16_t>(static_cast<float>(out[i]) * g);
  }

  // Summed wider than the output, then brought within it by the limiter rather than clipped.
  if (bus.size() < count) bus.resize(count);  // only when the device's buffer grows
  std::copy(out, out + count, bus.begin());
  for (SfxVoice& voice : voices) {
    const std::vector<std::int16_t>& samples = *voice.samples;
    for (int f = 0; f < n && voice.position < samples.size(); ++f, ++voice.position) {
      const int v = static_cast<int>(static_cast<float>(samples[voice.position]) * sfx_gain);
      bus[2 * f] += v;
      bus[2 * f + 1] += v;
    }
  }
  limiter.run(bus.data(), out, n);
  std::erase_if(voices, [](const SfxVoice& v) { return v.position >= v.samples->size(); });

  if (!capture_path.empty() && capture.size() + count <= kCaptureMaxSamples) {
    if (capture.empty()) capture_t0 = start;
    capture.insert(capture.end(), out, out + count);
  }

  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 now = SDL_GetPerformanceCounter();
  const std::uint64_t mix_ns = nanoseconds(now - start, frequency);
  const std::uint64_t wait_ns = nanoseconds(locked - start, frequency);
  ++stat_callbacks;
  if (mix_ns > static_cast<std::uint64_t>(n) * 1000000000ull / static_cast<std::uint64_t>(rate)) ++stat_overruns;
  stat_worst_mix_ns = std::max(stat_worst_mix_ns, mix_ns);
  stat_worst_lock_wait_ns = std::max(stat_worst_lock_wait_ns, wait_ns);
}

void SdlAudio::play_sfx(const std::string& name) {
  handle_device_loss();
  take_loaded_synth();
  if (device == 0 || sfx_off) return;
  std::lock_guard lock(mixer_mutex);
  const auto it = sfx_bank.find(name);
  if (it == sfx_bank.end()) return;
  while (!voices.empty() && static_cast<int>(voices.size()) >= max_voices) voices.erase(voices.begin());
  voices.push_back({&it->second, 0});
}

void SdlAudio::set_mix(bool enhanced, float music_volume, float sfx_volume) {
  handle_device_loss();
  std::lock_guard lock(mixer_mutex);
  max_voices = enhanced ? 8 : 1;
  const Gains defaults = default_gains(enhanced);
  // Two negatives (the session's call) reset both gains; with one volume given, the other channel
  // keeps what the player set in the menus.
  const bool reset = music_volume < 0 && sfx_volume < 0;
  if (music_volume >= 0) {
    music_gain = music_volume;
  } else if (reset) {
    music_gain = defaults.music;
  }
  if (sfx_volume >= 0) {
    sfx_gain = sfx_volume;
  } else if (reset) {
    sfx_gain = defaults.sfx;
  }
}

SdlAudio::Gains SdlAudio::default_gains(bool enhanced) { return {enhanced ? 0.6f : 1.0f, 1.0f}; }

SdlAudio::Gains SdlAudio::gains() {
  std::lock_guard lock(mixer_mutex);
  return {music_gain, sfx_gain};
}

void SdlAudio::silence_synth() {
  for (int channel = 0; channel < 16; ++channel) synth->send(static_cast<std::uint8_t>(0xB0 + channel), 123, 0);
}

void SdlAudio::play_song(const std::vector<std::uint8_t>& mdi, int song_id) {
  handle_device_loss();
  take_loaded_synth();
  fade = 1.0f;
  if (synth_loading()) {
    pending_.song.emplace(mdi, song_id);
    return;
  }
  if (host_music) {
    if (!host.play(mdi_to_smf(mdi, song_id, music_is_gm()))) say_song_not_played(song_id);
    return;
  }
  if (!synth) {
    std::lock_guard lock(mixer_mutex);
    if (opl_music) {
      opl_music->looping = true;
      if (!opl_music->load(mdi)) say_song_not_played(song_id);
    }
    return;
  }
  // Convert and parse before taking the lock, so the mixer is not held up.
  MidiSequence fresh;
  if (!load_smf(fresh, mdi_to_smf(mdi, song_id, music_is_gm()))) say_song_not_played(song_id);
  std::lock_guard lock(mixer_mutex);
  silence_synth();
  std::swap(sequence, fresh);
}

void SdlAudio::fade_out_music() {
  handle_device_loss();
  take_loaded_synth();
  pending_.song.reset();  // a song that has not begun is not faded in later
  if (!has_music_backend()) return;
  if (host_music) {
    host.stop();
    return;
  }
  const float x = fade;
  if (x <= 0) return;
  for (int k = kFadeSteps - 1; k >= 0; --k) {
    fade = static_cast<float>(k) * x / kFadeSteps;
    if (unthrottled) continue;
    if (!fade_wait) {
      SDL_Delay(kFadeStepMs);
    } else if (!fade_wait(kFadeStepMs)) {
      // The run is stopping: what is left of the fade is not waited for.
      fade = 0.0f;
      stop_music();
      return;
    }
  }
  fade = 0.0f;
}

void SdlAudio::stop_music() {
  handle_device_loss();
  take_loaded_synth();
  pending_.song.reset();
  if (host_music) {
    host.stop();
    return;
  }
  std::lock_guard lock(mixer_mutex);
  if (synth) {
    silence_synth();
    sequence.reset();
  } else if (opl_music && opl_music->playing) {
    opl_music->all_notes_off();
    opl_music->playing = false;
  }
}

std::vector<std::int16_t> SdlAudio::render_offline(const std::vector<std::uint8_t>& song, int frame_count) {
  const int n = std::max(frame_count, 0);
  std::vector<std::int16_t> out(2 * static_cast<std::size_t>(n), 0);
  if (!synth && opl_music) {
    opl_music->looping = false;
    if (!opl_music->load(song)) return {};
    for (int done = 0; done < n;) {
      const int block = std::min(kOfflineBlock, n - done);
      opl_music->render(block, out.data() + 2 * static_cast<std::size_t>(done));
      done += block;
    }
    return out;
  }
  if (synth) {
    MidiSequence fresh;
    if (!load_smf(fresh, song)) return {};
    std::lock_guard lock(mixer_mutex);
    // An offline render is the song alone: nothing of an earlier one may still sound, or keep a
    // controller it moved.
    for (int channel = 0; channel < 16; ++channel) {
      synth->send(static_cast<std::uint8_t>(0xB0 + channel), kAllSoundOff, 0);
      synth->send(static_cast<std::uint8_t>(0xB0 + channel), kResetAllControllers, 0);
    }
    std::swap(sequence, fresh);
  }
  for (int done = 0; done < n;) {
    const int block = std::min(kOfflineBlock, n - done);
    mix(out.data() + 2 * static_cast<std::size_t>(done), block);
    done += block;
  }
  return out;
}

int on_audio_device_event(void* userdata, SDL_Event* event) {
  // Only the note is taken here: SDL may post this from the lost device's own thread, where closing
  // that device would wait on itself.
  if (event->type == SDL_AUDIODEVICEREMOVED && event->adevice.iscapture == 0) {
    static_cast<SdlAudio*>(userdata)->note_device_removed();
  }
  return 0;
}

void SdlAudio::handle_device_loss() { keep_device(SDL_GetTicks64()); }

void SdlAudio::keep_device(std::uint64_t now_ms) {
  if (device_removed.exchange(false)) {
    if (const std::uint32_t id = device.exchange(0); id != 0) SDL_CloseAudioDevice(id);
    reopen_pending_ = true;
    next_reopen_ms_ = now_ms;
  }
  if (!reopen_pending_ || now_ms < next_reopen_ms_) return;
  if (open_device()) {
    reopen_pending_ = false;
    loss_said_ = false;
    SDL_PauseAudioDevice(device, 0);
    std::fprintf(stderr, "audio: output device changed — reopened default\n");
    return;
  }
  // A device that comes back (a headset plugged in again, a sound server restarted) is taken up
  // within a second; the attempts cost a frame nothing in between.
  next_reopen_ms_ = now_ms + kReopenIntervalMs;
  if (!loss_said_) {
    loss_said_ = true;
    std::fprintf(stderr, "audio: output device lost and no replacement opened (%s) — running silent\n",
                 SDL_GetError());
  }
}

}  // namespace vardoke::presentation
