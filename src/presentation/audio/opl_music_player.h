#pragma once
// Plays the game's AdLib MDI songs on an emulated FM chip of its own, in OPL2-compatible mode with
// rhythm mode on: MIDI channels 0..5 are six melodic two-operator voices, 6..10 the five drums (bass
// drum, snare, tom-tom, top cymbal, hi-hat). Instruments come from the song's AdLib events, not from
// program changes. A looping song plays forever; otherwise the last event is followed by all notes
// off and a 0.35-second release tail. No lock of its own: the audio system guards it.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "presentation/audio/mdi_song.h"
#include "presentation/audio/opl3_chip.h"

namespace vardoke::presentation {

struct OplChannelState {
  int note = -1;     // sounding note, -1 for none
  int bend = 8192;   // 14-bit pitch bend, 8192 = centre
  int volume = -1;   // last volume applied, -1 = none yet
  std::array<int, 2> op_total_level = {-1, -1};  // of the first and second operator; -1 = no instrument
  std::array<int, 2> op_key_scale = {0, 0};
};

class OplMusicPlayer {
 public:
  // Events one render call handles at most; a song that bursts more keeps the rest for later calls.
  static constexpr int kMaxEventsPerRender = 1 << 16;

  // `rate` is clamped to the chip's output range.
  explicit OplMusicPlayer(int rate);

  // Prepares a song (`looping` as set before); returns whether it will play.
  [[nodiscard]] bool load(std::span<const std::uint8_t> mdi);
  // The same for a song already read.
  [[nodiscard]] bool load(MdiSong song);
  // Fills `frames` interleaved stereo frames and returns how many came from the song; the rest are 0.
  int render(int frames, std::int16_t* out);

  void handle_event(const MdiEvent& e);
  void set_operator(int op, const std::uint8_t* v, int channel);
  void set_volume(int channel, int volume);
  void set_pitch(int chip_channel, double pitch, bool key_on);
  void retune_rhythm(int channel);
  void write_rhythm_register();
  // Keys off the melodic voices and the drums; the music stop calls this and then clears `playing`.
  void all_notes_off();
  void write_reg(int reg, int value);

  std::unique_ptr<Opl3Chip> chip;
  int rate = 0;
  bool song_valid = false;
  int division = 0;
  std::vector<MdiEvent> events;
  std::uint64_t next_event = 0;
  std::uint32_t current_tick = 0;
  std::uint32_t tempo = 500000;
  double sample_carry = 0;
  int pending_frames = 0;
  bool ending = false;
  bool looping = false;
  bool playing = false;
  bool deep_tremolo = true;
  bool deep_vibrato = true;
  bool rhythm_mode = true;
  int drum_keys = 0;
  std::array<OplChannelState, 11> channel_states{};
  std::array<int, 9> b0_shadow{};
  // Whether the current pass through the song has rendered a frame: a looping pass that takes no
  // time ends the song instead of repeating without end.
  bool pass_has_time = false;

 private:
  void reset_position();
  void reset_channels();
  void render_chip(int frames, std::int16_t* out);
};

}  // namespace vardoke::presentation
