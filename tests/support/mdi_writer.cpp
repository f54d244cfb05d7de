/*
 * Builds standard MIDI file bytes for AdLib MDI songs. MdiTrackWriter collects one track: at()
 * sets an absolute tick, and each event writes the delta since the previous event through delta()
 * and then its own bytes. Channel messages can use running status, and meta and sysex events clear
 * it. Each finished track's bytes() go to write_mdi, which wraps them in an MThd header and one
 * MTrk chunk per track.
 */
#include "support/mdi_writer.h"

#include <stdexcept>

#include "support/byte_writer.h"

namespace vardoke::testkit {

// Splits the value into seven-bit groups, lowest first, then emits them reversed. Every group but
// the lowest carries 0x80. For example, 200 gives groups 0x48 and 0x81, written as 81 48, and 0
// gives a single 00.
void put_midi_varlen(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::vector<std::uint8_t> groups;
  groups.push_back(value & 0x7F);
  for (value >>= 7; value != 0; value >>= 7) groups.push_back(static_cast<std::uint8_t>((value & 0x7F) | 0x80));
  out.insert(out.end(), groups.rbegin(), groups.rend());
}

MdiTrackWriter& MdiTrackWriter::at(std::uint32_t tick) {
  // Ticks never go back, so now_ - last_ in delta() cannot underflow.
  if (tick < now_) throw std::invalid_argument("MDI events must not go back in time");
  now_ = tick;
  return *this;
}

// Events sharing a tick get delta 0 after the first, because last_ catches up to now_.
void MdiTrackWriter::delta() {
  put_midi_varlen(out_, now_ - last_);
  last_ = now_;
}

void MdiTrackWriter::channel_message(int status, std::initializer_list<int> data) {
  delta();
  // With running status, a status equal to the previous one is left out. A last_status_ of -1
  // forces the next status out.
  if (!running_status_ || status != last_status_) out_.push_back(static_cast<std::uint8_t>(status));
  last_status_ = status;
  // Data bytes are masked to seven bits, so an out-of-range value wraps rather than turning into a
  // status byte.
  for (int d : data) out_.push_back(static_cast<std::uint8_t>(d & 0x7F));
}

MdiTrackWriter& MdiTrackWriter::note_on(int channel, int key, int velocity) {
  channel_message(0x90 | channel, {key, velocity});
  return *this;
}
MdiTrackWriter& MdiTrackWriter::note_off(int channel, int key, int velocity) {
  channel_message(0x80 | channel, {key, velocity});
  return *this;
}
MdiTrackWriter& MdiTrackWriter::program(int channel, int program) {
  channel_message(0xC0 | channel, {program});
  return *this;
}
MdiTrackWriter& MdiTrackWriter::controller(int channel, int number, int value) {
  channel_message(0xB0 | channel, {number, value});
  return *this;
}
MdiTrackWriter& MdiTrackWriter::pitch_bend(int channel, int value14) {
  // The 14-bit value goes low seven bits first, then high seven: 8192 gives 00 40.
  channel_message(0xE0 | channel, {value14 & 0x7F, value14 >> 7});
  return *this;
}
MdiTrackWriter& MdiTrackWriter::channel_pressure(int channel, int value) {
  channel_message(0xD0 | channel, {value});
  return *this;
}

MdiTrackWriter& MdiTrackWriter::meta(int type, const std::vector<std::uint8_t>& data) {
  delta();
  out_.push_back(0xFF);
  out_.push_back(static_cast<std::uint8_t>(type));
  put_midi_varlen(out_, static_cast<std::uint32_t>(data.size()));
  out_.insert(out_.end(), data.begin(), data.end());
  last_status_ = -1;  // writers commonly restate the status after a meta event
  return *this;
}

MdiTrackWriter& MdiTrackWriter::tempo(std::uint32_t us) {
  // Three big-endian bytes of microseconds per quarter: 500000 gives 07 A1 20.
  return meta(0x51, {static_cast<std::uint8_t>(us >> 16), static_cast<std::uint8_t>(us >> 8),
                     static_cast<std::uint8_t>(us)});
}

MdiTrackWriter& MdiTrackWriter::adlib_data(const std::vector<std::uint8_t>& data) { return meta(0x7F, data); }

MdiTrackWriter& MdiTrackWriter::adlib_value(int code, int value) {
  // The 00 00 3F signature, the code as u16be, then one value byte.
  return adlib_data({0x00, 0x00, 0x3F, static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code),
                     static_cast<std::uint8_t>(value)});
}

MdiTrackWriter& MdiTrackWriter::instrument(int channel, const MdiInstrument& ins) {
  // The code 1 header and the channel make 6 bytes, and with 13 + 13 operator bytes and two
  // waveforms the payload is 34 bytes.
  std::vector<std::uint8_t> d = {0x00, 0x00, 0x3F, 0x00, 0x01, static_cast<std::uint8_t>(channel)};
  d.insert(d.end(), ins.modulator.begin(), ins.modulator.end());
  d.insert(d.end(), ins.carrier.begin(), ins.carrier.end());
  d.push_back(ins.modulator_wave);
  d.push_back(ins.carrier_wave);
  return adlib_data(d);
}

MdiTrackWriter& MdiTrackWriter::sysex(const std::vector<std::uint8_t>& data) {
  delta();
  out_.push_back(0xF0);
  // The data follows F0 and its varlen length exactly as given, and running status is cleared as
  // after a meta event.
  put_midi_varlen(out_, static_cast<std::uint32_t>(data.size()));
  out_.insert(out_.end(), data.begin(), data.end());
  last_status_ = -1;
  return *this;
}

MdiTrackWriter& MdiTrackWriter::end_of_track() { return meta(0x2F, {}); }

// last_status_ is left untouched, so with running status a following channel message matching the
// earlier status still omits it.
MdiTrackWriter& MdiTrackWriter::raw(const std::vector<std::uint8_t>& bytes) {
  delta();
  out_.insert(out_.end(), bytes.begin(), bytes.end());
  return *this;
}

std::vector<std::uint8_t> write_mdi(std::uint16_t division, const std::vector<std::vector<std::uint8_t>>& tracks,
                                    std::uint16_t format) {
  ByteWriter w;
  // The header chunk length is always 6, and the track count is taken from the number of tracks
  // given.
  w.text("MThd").u32be(6).u16be(format).u16be(static_cast<unsigned>(tracks.size())).u16be(division);
  // Each chunk length is the track's byte count; no end-of-track event is added or checked.
  for (const auto& t : tracks) w.text("MTrk").u32be(static_cast<std::uint32_t>(t.size())).bytes(t);
  return w.take();
}

}  // namespace vardoke::testkit
