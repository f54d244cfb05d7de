#include "presentation/audio/smf_loader.h"

#include <cstdint>

#include "formats/byte_reader.h"
#include "presentation/audio/midi_vlq.h"

namespace vardoke::presentation {

namespace {

using formats::load_u16be;
using formats::load_u32be;

constexpr std::uint32_t kDefaultTempo = 500000;

void read_track(std::span<const std::uint8_t> data, std::size_t p, std::size_t end, std::vector<MidiEvent>& events) {
  std::uint32_t tick = 0;
  int running = -1;
  const std::uint64_t max_passes = std::uint64_t{end} + 16;
  for (std::uint64_t pass = 0; pass < max_passes && events.size() < kMaxSmfEvents; ++pass) {
    const VlqRead delta = read_vlq(data, p, end);
    if (!delta.complete || p >= end) return;
    // Saturating, so that the ticks never decrease however long the deltas run.
    const std::uint32_t step = vlq_u32(delta.value);
    tick = step > UINT32_MAX - tick ? UINT32_MAX : tick + step;

    int status;
    if (data[p] & 0x80) {
      status = data[p++];
      if (status < 0xF0) running = status;
    } else if (running >= 0) {
      status = running;
    } else {
      return;
    }

    if (status == 0xFF) {
      if (p >= end) return;
      const std::uint8_t type = data[p++];
      const VlqRead length = read_vlq(data, p, end);
      if (!length.complete) return;
      // A tempo of 0 would stop time and is not a message either: it is left out.
      if (type == 0x51 && length.value == 3 && end - p >= 3) {
        const std::uint32_t tempo = (std::uint32_t{data[p]} << 16) | (std::uint32_t{data[p + 1]} << 8) | data[p + 2];
        if (tempo != 0) events.push_back({tick, 0, 0, 0, tempo});
      }
      p += static_cast<std::size_t>(length.value < end - p ? length.value : end - p);
      continue;
    }
    if (status >= 0xF0) {
      const VlqRead length = read_vlq(data, p, end);
      if (!length.complete) return;
      p += static_cast<std::size_t>(length.value < end - p ? length.value : end - p);
      continue;
    }

    const int type = status & 0xF0;
    const bool one_byte = type == 0xC0 || type == 0xD0;
    const std::size_t need = one_byte ? 1 : 2;
    if (end - p < need) return;
    events.push_back({tick, static_cast<std::uint8_t>(status), data[p], one_byte ? std::uint8_t{0} : data[p + 1], 0});
    p += need;
  }
}

}  // namespace

bool load_smf(MidiSequence& sequence, std::span<const std::uint8_t> smf) {
  sequence.events.clear();
  sequence.tempo = kDefaultTempo;
  sequence.initial_tempo = kDefaultTempo;
  sequence.next = 0;
  sequence.tick = 0;
  sequence.loop_tick = 0;
  sequence.carry = 0;

  const std::uint64_t size = smf.size();
  if (size < 14 || smf[0] != 'M' || smf[1] != 'T') return false;
  const int division = load_u16be(smf, 12);
  sequence.division = division == 0 ? 96 : division;

  const std::uint64_t h = load_u32be(smf, 4);
  if (h + 16 > size || smf[static_cast<std::size_t>(h + 8)] != 'M') return false;
  const std::uint64_t begin = h + 16;
  const std::uint64_t stated_end = begin + load_u32be(smf, static_cast<std::size_t>(h + 12));
  const std::uint64_t end = stated_end < size ? stated_end : size;
  read_track(smf, static_cast<std::size_t>(begin), static_cast<std::size_t>(end), sequence.events);
  if (sequence.events.empty()) return false;

  sequence.loop_tick = sequence.events.front().tick;
  for (const MidiEvent& e : sequence.events) {
    if (e.tick != 0) break;
    if (e.tempo != 0) {
      sequence.initial_tempo = e.tempo;
      break;
    }
  }
  sequence.tempo = sequence.initial_tempo;
  sequence.tick = sequence.loop_tick;
  return true;
}

}  // namespace vardoke::presentation
