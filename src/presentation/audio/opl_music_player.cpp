/*
 * Plays an MDI song by turning its events into register writes on an emulated FM chip and
 * rendering interleaved stereo frames. load parses the song, resets the player and chip state,
 * zeroes the bank-0 registers and sets the rhythm register. render then alternates between
 * rendering frames the chip still owes and handling every event whose tick has come. Tick gaps
 * become frame counts through tempo, division and rate, with the fraction carried over.
 * Per-channel state keeps note, bend, volume and operator levels, and b0_shadow keeps each
 * channel's last B0 value so a key-off can clear only bit 5.
 */
#include "presentation/audio/opl_music_player.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "presentation/audio/opl_music_voices.h"

namespace vardoke::presentation {

namespace {

// Microseconds per division ticks, the unit render's gap formula takes.
constexpr std::uint32_t kDefaultTempo = 500000;
// The tail played after the last event so released notes can fade. At 44100 Hz it is 15435 frames.
constexpr double kReleaseTailSeconds = 0.35;
constexpr int kBendCentre = 8192;

// Full bend range is two semitones each way. Bend 12288 gives note + 1 and bend 0 gives note - 2.
double bent_pitch(const OplChannelState& s) { return s.note + 2.0 * (s.bend - kBendCentre) / 8192.0; }

}  // namespace

// The rate is clamped to the chip's range before the chip is reset with it.
OplMusicPlayer::OplMusicPlayer(int rate_)
    : chip(std::make_unique<Opl3Chip>()), rate(std::clamp(rate_, Opl3Chip::kMinRate, Opl3Chip::kMaxRate)) {
  reset_channels();
  chip->reset(rate);
}

// Rewinds to the first event at the default tempo. Looping reuses it, so the voices and channel
// states carry over into the next pass.
void OplMusicPlayer::reset_position() {
  next_event = 0;
  current_tick = 0;
  tempo = kDefaultTempo;
  sample_carry = 0;
  pass_has_time = false;
}

void OplMusicPlayer::reset_channels() {
  channel_states.fill(OplChannelState{});
  b0_shadow.fill(0);
}

bool OplMusicPlayer::load(std::span<const std::uint8_t> mdi) { return load(parse_mdi(mdi)); }

bool OplMusicPlayer::load(MdiSong song) {
  song_valid = song.valid;
  division = song.division;
  events = std::move(song.events);

  reset_position();
  pending_frames = 0;
  ending = false;
  deep_tremolo = true;
  deep_vibrato = true;
  rhythm_mode = true;
  drum_keys = 0;
  reset_channels();

  chip->reset(rate);
  // Zeroes every bank-0 register before the song's own writes.
  for (int reg = 0x00; reg <= 0xFF; ++reg) write_reg(reg, 0);
  write_reg(0x01, 0x20);
  write_rhythm_register();

  // A song that fails to parse or has no events leaves the player stopped and render silent.
  playing = song_valid && !events.empty();
  return playing;
}

// The chip gives four samples per frame, and only the first two are copied out as left and right.
void OplMusicPlayer::render_chip(int frames, std::int16_t* out) {
  std::int16_t frame[4];
  for (int i = 0; i < frames; ++i) {
    chip->next_frame(frame);
    out[2 * i] = frame[0];
    out[2 * i + 1] = frame[1];
  }
}

// Returns the frames produced, and zero-fills the rest of out up to frames.
int OplMusicPlayer::render(int frames, std::int16_t* out) {
  if (frames <= 0) return 0;
  int produced = 0;
  int handled = 0;
  while (produced < frames && playing) {
    if (pending_frames > 0) {
      const int n = std::min(pending_frames, frames - produced);
      render_chip(n, out + 2 * produced);
      pending_frames -= n;
      produced += n;
      continue;
    }
    if (next_event < events.size()) {
      // Caps the events handled in one call at kMaxEventsPerRender.
      if (handled >= kMaxEventsPerRender) {
        // An absurd burst: the chip plays on and the remaining events wait for the next call.
        render_chip(frames - produced, out + 2 * produced);
        produced = frames;
        break;
      }
      const MdiEvent& e = events[static_cast<std::size_t>(next_event)];
      if (e.tick > current_tick && division > 0) {
        const std::uint64_t gap = e.tick - current_tick;
        // For tempo 500000, division 96, a gap of 48 ticks and rate 44100, this gives 0.25 s, or
        // 11025 frames. With division 0, events play with no delay.
        const double x = static_cast<double>(std::uint64_t{tempo} * gap) / (division * 1000000.0) * rate + sample_carry;
        current_tick = e.tick;
        // A gap of more than INT_MAX frames (hours) is cut there rather than overflowing.
        if (x >= static_cast<double>(INT_MAX)) {
          pending_frames = INT_MAX;
          sample_carry = 0;
        } else {
          pending_frames = static_cast<int>(x);
          sample_carry = x - pending_frames;
        }
        // A pass counts as timed only if some gap rendered frames.
        if (pending_frames > 0) pass_has_time = true;
        continue;
      }
      current_tick = e.tick;
      handle_event(e);
      ++next_event;
      ++handled;
      continue;
    }
    // Looping needs a timed pass, otherwise zero-time events would replay forever inside one call.
    if (looping && !events.empty() && pass_has_time) {
      reset_position();
      continue;
    }
    if (!ending) {
      ending = true;
      all_notes_off();
      // Keys everything off once, then renders the tail before playing stops.
      pending_frames = static_cast<int>(rate * kReleaseTailSeconds);
      continue;
    }
    playing = false;
    pending_frames = 0;
  }
  std::fill(out + 2 * produced, out + 2 * frames, std::int16_t{0});
  return produced;
}

void OplMusicPlayer::handle_event(const MdiEvent& e) {
  if (e.kind == kMdiTempo) {
    tempo = e.tempo;
    return;
  }
  if (e.kind == kMdiAdlib) {
    if (e.code == 2) {
      deep_tremolo = e.value != 0;
      write_rhythm_register();
    } else if (e.code == 3) {
      deep_vibrato = e.value != 0;
      write_rhythm_register();
    } else if (e.code == 1 && e.has_instrument && e.channel >= 0 && e.channel < kOplMusicChannels) {
      const OplVoice& voice = kOplMusicVoices[static_cast<std::size_t>(e.channel)];
      const std::uint8_t* v = e.instrument.data();
      set_operator(voice.first_operator, v, e.channel);
      if (voice.second_operator >= 0) set_operator(voice.second_operator, v + kInsPerOperator, e.channel);
      const OplOperator& first = kOplMusicOperators[static_cast<std::size_t>(voice.first_operator)];
      // The feedback and connection byte goes to C0 only when the first operator is not a carrier.
      if (!first.carrier) write_reg(0xC0 + first.chip_channel, ((v[kInsFb] & 7) << 1) | (v[kInsCon] != 0 ? 1 : 0));
    }
    return;
  }
  if (e.kind != kMdiChannelMessage) return;

  const int c = e.status & 0x0F;
  if (c >= kOplMusicChannels) return;
  OplChannelState& state = channel_states[static_cast<std::size_t>(c)];
  const OplVoice& voice = kOplMusicVoices[static_cast<std::size_t>(c)];
  const bool drum = c >= kOplMelodicChannels;
  switch (e.status & 0xF0) {
    case 0x80:
    case 0x90:
      // A note-on with velocity 0 is a note-off.
      if ((e.status & 0xF0) == 0x80 || e.data2 == 0) {
        state.note = -1;
        if (drum) {
          drum_keys &= ~voice.drum_key;
          write_rhythm_register();
        } else {
          // Clears only the key bit, so the B0 rewrite keeps the block and F-number.
          b0_shadow[static_cast<std::size_t>(c)] &= ~0x20;
          write_reg(0xB0 + c, b0_shadow[static_cast<std::size_t>(c)]);
        }
        break;
      }
      state.note = e.data1;
      set_volume(c, e.data2);
      if (drum) {
        // Drums are retuned first and then keyed through register 0xBD, not B0.
        retune_rhythm(c);
        drum_keys |= voice.drum_key;
        write_rhythm_register();
      } else {
        set_pitch(c, bent_pitch(state), true);
      }
      break;
    case 0xA0:
      set_volume(c, e.data2);
      break;
    case 0xD0:
      set_volume(c, e.data1);
      break;
    case 0xE0:
      // Joins two 7-bit data bytes into a 14-bit bend centred on 8192.
      state.bend = ((e.data2 & 0x7F) << 7) | (e.data1 & 0x7F);
      // Of the drum channels, only channel 6 is retuned on a bend. The others just store it.
      if (c == 6) {
        retune_rhythm(6);
      } else if (!drum && state.note >= 0) {
        set_pitch(c, bent_pitch(state), true);
      }
      break;
    default:
      break;  // controllers, program changes and system messages mean nothing here
  }
}

void OplMusicPlayer::set_operator(int op, const std::uint8_t* v, int channel) {
  const OplOperator& o = kOplMusicOperators[static_cast<std::size_t>(op)];
  OplChannelState& state = channel_states[static_cast<std::size_t>(channel)];
  // Slot 0 holds the voice's first operator. The stored levels let set_volume rescale without the
  // instrument.
  const std::size_t slot = kOplMusicVoices[static_cast<std::size_t>(channel)].first_operator == op ? 0 : 1;
  state.op_total_level[slot] = v[kInsTl] & 0x3F;
  state.op_key_scale[slot] = v[kInsKsl] & 3;
  const int r = o.register_offset;
  write_reg(0x20 + r, (v[kInsAm] != 0 ? 0x80 : 0) | (v[kInsVib] != 0 ? 0x40 : 0) | (v[kInsEg] != 0 ? 0x20 : 0) |
                          (v[kInsKsr] != 0 ? 0x10 : 0) | (v[kInsMult] & 0xF));
  write_reg(0x40 + r, ((v[kInsKsl] & 3) << 6) | (v[kInsTl] & 0x3F));
  write_reg(0x60 + r, ((v[kInsAr] & 0xF) << 4) | (v[kInsDr] & 0xF));
  write_reg(0x80 + r, ((v[kInsSl] & 0xF) << 4) | (v[kInsRr] & 0xF));
  // Only waveforms 0..3 are reachable from an instrument.
  write_reg(0xE0 + r, v[kInsWs] & 3);
}

void OplMusicPlayer::set_volume(int channel, int volume) {
  if (channel < 0 || channel >= kOplMusicChannels) return;
  OplChannelState& state = channel_states[static_cast<std::size_t>(channel)];
  // A repeat of the same volume writes nothing.
  if (volume == state.volume) return;
  state.volume = volume;
  const OplVoice& voice = kOplMusicVoices[static_cast<std::size_t>(channel)];
  const int ops[2] = {voice.first_operator, voice.second_operator};
  for (std::size_t slot = 0; slot < 2; ++slot) {
    const int tl = state.op_total_level[slot];
    // Skips a missing operator and an operator whose total level is -1.
    if (ops[slot] < 0 || tl == -1) continue;
    // Scales the attenuation headroom by volume. For tl 0, volume 127 gives 0 and volume 64 gives
    // 31.
    const int scaled = 63 - (((63 - tl) * (volume & 0x7F) + 64) >> 7);
    const int offset = kOplMusicOperators[static_cast<std::size_t>(ops[slot])].register_offset;
    write_reg(0x40 + offset, (state.op_key_scale[slot] << 6) | (scaled & 0x3F));
  }
}

// Converts a MIDI pitch to Hz (A at note 69 is 440) and uses the lowest block whose rounded
// F-number fits in ten bits. For example, 440 Hz gives block 4 with F-number 580, and B0 becomes
// 0x32 with the key on. A pitch too high for every block gets block 7 with F-number 1023.
void OplMusicPlayer::set_pitch(int chip_channel, double pitch, bool key_on) {
  const double f = 440.0 * std::pow(2.0, (pitch - 69.0) / 12.0);
  int block = 7;
  int fnum = 1023;
  for (int b = 0; b <= 7; ++b) {
    const double exact = f * std::ldexp(1.0, 20 - b) / 49716.0;
    if (std::nearbyint(exact) <= 1023.0) {  // round half to even in the default rounding mode
      block = b;
      fnum = static_cast<int>(std::nearbyint(exact));
      break;
    }
  }
  write_reg(0xA0 + chip_channel, fnum & 0xFF);
  const int v = (block << 2) | ((fnum >> 8) & 3) | (key_on ? 0x20 : 0);
  b0_shadow[static_cast<std::size_t>(chip_channel)] = v;
  write_reg(0xB0 + chip_channel, v);
}

// Does nothing without a sounding note. Drums are never keyed through B0.
void OplMusicPlayer::retune_rhythm(int channel) {
  const OplChannelState& state = channel_states[static_cast<std::size_t>(channel)];
  if (state.note < 0) return;
  const double p = bent_pitch(state);
  if (channel == 6) {
    set_pitch(6, p, false);
  } else if (channel == 8) {
    // The hi-hat and snare share chip channel 7, which follows the tom-tom seven semitones higher.
    set_pitch(8, p, false);
    set_pitch(7, p + 7, false);
  }
}

void OplMusicPlayer::write_rhythm_register() {
  // Bits 7 and 6 set deep tremolo and vibrato, bit 5 drum mode and bits 0..4 the keyed drums.
  write_reg(0xBD, (deep_tremolo ? 0x80 : 0) | (deep_vibrato ? 0x40 : 0) | (rhythm_mode ? 0x20 : 0) | drum_keys);
}

void OplMusicPlayer::all_notes_off() {
  // A B0 value of 0 clears the block and high F-number bits as well as the key.
  for (int ch = 0; ch < kOplMelodicChannels; ++ch) {
    b0_shadow[static_cast<std::size_t>(ch)] = 0;
    write_reg(0xB0 + ch, 0);
  }
  drum_keys = 0;
  write_rhythm_register();
}

void OplMusicPlayer::write_reg(int reg, int value) {
  // Keeps nine bits, so bit 8 selects the chip's second bank.
  chip->write(static_cast<std::uint16_t>(reg & 0x1FF), static_cast<std::uint8_t>(value));
}

}  // namespace vardoke::presentation
