/*
 * Parses an MDI song into a flat event list. `parse_mdi` checks the MThd header and walks the MTrk
 * chunks, handing each one's bytes to `parse_mdi_track`. That function decodes delta times,
 * running status, tempo meta events, and the 0x7F meta events that `parse_adlib_event` turns into
 * instrument or value events. Any damage in any track gives an empty, invalid song.
 */
#include "presentation/audio/mdi_song.h"

#include <cstring>

#include "formats/byte_reader.h"
#include "presentation/audio/midi_vlq.h"

namespace vardoke::presentation {

namespace {

using formats::load_u16be;
using formats::load_u32be;

// 3 skipped bytes, 2 code bytes, 1 channel, 13 modulator and 13 carrier values, then 2 waveforms.
constexpr std::size_t kInstrumentEventSize = 34;
// 3 skipped bytes, 2 code bytes and one value.
constexpr std::size_t kValueEventSize = 6;

// Any non-zero byte counts as set.
std::uint8_t flag(std::uint8_t b) { return b != 0 ? 1 : 0; }

// The 14 values of one operator from its 13 file bytes and its waveform byte.
void read_operator(const std::uint8_t* v, std::uint8_t waveform, std::uint8_t* out) {
  // The masks keep each value within its register field, so a TL byte of 0x7F becomes 63.
  out[kInsKsl] = v[0] & 3;
  out[kInsMult] = v[1] & 15;
  out[kInsFb] = v[2] & 7;
  out[kInsAr] = v[3] & 15;
  out[kInsSl] = v[4] & 15;
  out[kInsEg] = flag(v[5]);
  out[kInsDr] = v[6] & 15;
  out[kInsRr] = v[7] & 15;
  out[kInsTl] = v[8] & 63;
  out[kInsAm] = flag(v[9]);
  out[kInsVib] = flag(v[10]);
  out[kInsKsr] = flag(v[11]);
  out[kInsCon] = v[12] == 0 ? 1 : 0;  // the file stores "frequency modulation", the chip "additive"
  out[kInsWs] = waveform & 3;
}

MdiEvent parse_adlib_event(std::span<const std::uint8_t> data, std::uint32_t tick) {
  MdiEvent e;
  e.tick = tick;
  e.kind = kMdiAdlib;
  // With 4 bytes or fewer there is no code, so `code` stays -1.
  if (data.size() <= 4) return e;
  // Big-endian, so bytes 00 02 give code 2.
  e.code = data[3] * 256 + data[4];
  if (data.size() == kValueEventSize && (e.code == 2 || e.code == 3)) e.value = data[5];
  if (data.size() == kInstrumentEventSize && e.code == 1) {
    e.channel = data[5];
    e.has_instrument = true;
    // Modulator bytes 6-18, carrier bytes 19-31, and waveforms at 32 and 33.
    read_operator(&data[6], data[32], &e.instrument[0]);
    read_operator(&data[19], data[33], &e.instrument[kInsPerOperator]);
  }
  return e;
}

// Appends the events of the track [begin, end); false when the track is damaged.
bool parse_mdi_track(std::span<const std::uint8_t> data, std::size_t begin, std::size_t end,
                     std::vector<MdiEvent>& events) {
  std::uint32_t tick = 0;
  int running = -1;
  std::size_t p = begin;
  while (p < end) {
    const VlqRead delta = read_vlq(data, p, end);
    // A delta time cut off at the track's end ends the track normally, not as damage.
    if (!delta.complete) return true;
    tick += vlq_u32(delta.value);
    if (p >= end) return true;

    int status;
    if (data[p] & 0x80) {
      status = data[p++];
      // A system status clears running status, so a data byte right after a meta event is damage.
      running = status < 0xF0 ? status : -1;
    } else if (running >= 0) {
      status = running;
    } else {
      return false;
    }

    if (status == 0xFF) {
      if (p >= end) return false;
      const std::uint8_t type = data[p++];
      const VlqRead length = read_vlq(data, p, end);
      // A length past the track is clipped to the bytes left, so a meta body never reads beyond
      // `end`.
      const std::size_t n = static_cast<std::size_t>(length.value < end - p ? length.value : end - p);
      const auto body = data.subspan(p, n);
      // Only a 3-byte body counts as tempo: 07 A1 20 gives 500000 microseconds per quarter note.
      if (type == 0x51 && n == 3) {
        MdiEvent e;
        e.tick = tick;
        e.kind = kMdiTempo;
        e.tempo = (std::uint32_t{body[0]} << 16) | (std::uint32_t{body[1]} << 8) | body[2];
        events.push_back(e);
      } else if (type == 0x7F) {
        events.push_back(parse_adlib_event(body, tick));
      }
      p += n;
      continue;
    }
    if (status == 0xF0 || status == 0xF7) {
      const VlqRead length = read_vlq(data, p, end);
      p += static_cast<std::size_t>(length.value < end - p ? length.value : end - p);
      continue;
    }
    // Other system statuses have no length to skip by, so they count as damage.
    if (status >= 0xF0) return false;

    const int type = status & 0xF0;
    const bool one_byte = type == 0xC0 || type == 0xD0;
    const std::size_t need = one_byte ? 1 : 2;
    // A channel message cut short by the track's end is damage.
    if (end - p < need) return false;
    MdiEvent e;
    e.tick = tick;
    e.kind = kMdiChannelMessage;
    e.status = static_cast<std::uint8_t>(status);
    e.data1 = data[p];
    e.data2 = one_byte ? 0 : data[p + 1];
    p += need;
    events.push_back(e);
  }
  return true;
}

}  // namespace

MdiSong parse_mdi(std::span<const std::uint8_t> file) {
  MdiSong song;
  const std::uint64_t size = file.size();
  if (size < 14 || std::memcmp(file.data(), "MThd", 4) != 0) return song;
  const std::uint64_t h = load_u32be(file, 4);
  // `h` must cover format, track count and division; the header's own length must fit in the file.
  if (h < 6 || size < h + 8) return song;

  const int division = load_u16be(file, 12);
  const unsigned tracks = load_u16be(file, 10);
  std::vector<MdiEvent> events;
  std::uint64_t p = h + 8;
  // The header's track count is trusted: a count above the chunks present fails the whole song.
  for (unsigned t = 0; t < tracks; ++t) {
    // Each chunk must start exactly where the previous one ended.
    if (size < p + 8 || std::memcmp(file.data() + p, "MTrk", 4) != 0) return song;
    const std::uint64_t e = p + 8 + load_u32be(file, static_cast<std::size_t>(p + 4));
    if (e > size) return song;
    if (!parse_mdi_track(file, static_cast<std::size_t>(p + 8), static_cast<std::size_t>(e), events)) return song;
    p = e;
  }
  song.valid = true;
  song.division = division;
  song.events = std::move(events);
  return song;
}

}  // namespace vardoke::presentation
