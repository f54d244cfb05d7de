#include "presentation/audio/smf_loader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "formats/byte_reader.h"
#include "presentation/audio/midi_track_walk.h"
#include "presentation/audio/midi_vlq.h"

namespace vardoke::presentation {

namespace {

using formats::load_u16be;
using formats::load_u32be;

constexpr std::uint32_t kDefaultTempo = 500000;

void read_track(std::span<const std::uint8_t> data, TrackBytes track, std::vector<MidiEvent>& events) {
  // Every event takes at least two bytes of the track (a delta and a data byte), so this holds the
  // whole song without the list growing, and never more than the song could fill.
  const std::size_t track_bytes = track.end > track.begin ? track.end - track.begin : 0;
  events.reserve(std::min(track_bytes / 2 + 1, kMaxSmfEvents));
  std::uint32_t tick = 0;
  walk_midi_track(data, track.begin, track.end, [&](const TrackEvent& e) {
    // Saturating, so that the ticks never decrease however long the deltas run.
    const std::uint32_t step = vlq_u32(e.delta);
    tick = step > UINT32_MAX - tick ? UINT32_MAX : tick + step;
    if (e.status == 0xFF) {
      // A tempo of 0 would stop time and is not a message either: it is left out.
      if (e.meta_type == 0x51 && e.length == 3 && e.body.size() == 3) {
        const std::uint32_t tempo = (std::uint32_t{e.body[0]} << 16) | (std::uint32_t{e.body[1]} << 8) | e.body[2];
        if (tempo != 0) events.push_back({tick, 0, 0, 0, tempo});
      }
    } else if (e.status < 0xF0) {
      events.push_back({tick, static_cast<std::uint8_t>(e.status), e.data1, e.data2, 0});
    }
    return events.size() < kMaxSmfEvents;
  });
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
  read_track(smf, first_track_bytes(smf, h), sequence.events);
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
