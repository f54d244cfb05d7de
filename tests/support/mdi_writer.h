#pragma once
// Writes AdLib MDI songs: a MIDI file header chunk ("MThd", u32be 6, format, track count, division)
// and "MTrk" chunks of delta-timed events. Besides channel messages the tracks carry sequencer-specific
// meta events (0xFF 0x7F) made of the signature 00 00 3F, a u16be code and its data:
//   code 1: channel, then 13 modulator and 13 carrier bytes (KSL MULT FB AR SL EG DR RR TL AM VIB KSR
//           FM) and the two waveforms; FM 1 means frequency modulation, 0 additive synthesis
//   code 2: rhythm mode on/off (one byte); code 3: pitch-bend range (one byte)
#include <array>
#include <cstdint>
#include <vector>

namespace vardoke::testkit {

// One FM instrument as the file stores it.
struct MdiInstrument {
  // KSL, MULT, FB, AR, SL, EG, DR, RR, TL, AM, VIB, KSR, FM
  std::array<std::uint8_t, 13> modulator{};
  std::array<std::uint8_t, 13> carrier{};
  std::uint8_t modulator_wave = 0;
  std::uint8_t carrier_wave = 0;
};

// Builds one track from events at absolute ticks that never go back.
class MdiTrackWriter {
 public:
  // With `running_status`, a channel status equal to the previous one is left out.
  explicit MdiTrackWriter(bool running_status = false) : running_status_(running_status) {}

  MdiTrackWriter& at(std::uint32_t tick);  // the time of the following events (never earlier)
  MdiTrackWriter& note_on(int channel, int key, int velocity);
  MdiTrackWriter& note_off(int channel, int key, int velocity = 0);
  MdiTrackWriter& program(int channel, int program);
  MdiTrackWriter& controller(int channel, int number, int value);
  MdiTrackWriter& pitch_bend(int channel, int value14);
  MdiTrackWriter& channel_pressure(int channel, int value);
  MdiTrackWriter& tempo(std::uint32_t microseconds_per_quarter);
  MdiTrackWriter& instrument(int channel, const MdiInstrument& instrument);
  MdiTrackWriter& adlib_value(int code, int value);  // codes 2 and 3
  MdiTrackWriter& adlib_data(const std::vector<std::uint8_t>& data);  // any sequencer-specific data
  MdiTrackWriter& meta(int type, const std::vector<std::uint8_t>& data);
  MdiTrackWriter& sysex(const std::vector<std::uint8_t>& data);
  MdiTrackWriter& end_of_track();
  // Bytes after the delta time, as given (for damaged or unusual tracks).
  MdiTrackWriter& raw(const std::vector<std::uint8_t>& bytes);

  const std::vector<std::uint8_t>& bytes() const { return out_; }

 private:
  void delta();
  void channel_message(int status, std::initializer_list<int> data);

  std::vector<std::uint8_t> out_;
  std::uint32_t now_ = 0;
  std::uint32_t last_ = 0;
  int last_status_ = -1;
  bool running_status_ = false;
};

// Appends a MIDI variable-length quantity.
void put_midi_varlen(std::vector<std::uint8_t>& out, std::uint32_t value);

// A whole file: the header chunk and one "MTrk" chunk per track.
std::vector<std::uint8_t> write_mdi(std::uint16_t division, const std::vector<std::vector<std::uint8_t>>& tracks,
                                    std::uint16_t format = 0);

}  // namespace vardoke::testkit
