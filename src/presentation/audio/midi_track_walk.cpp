/*
 * Track reading shared by the converters: `first_track_bytes` finds the first track's event bytes,
 * and `walk_midi_track` decodes one event at a time and hands each to a callback. The walk stops
 * at the track's end, at damage, or when the callback returns false.
 */
#include "presentation/audio/midi_track_walk.h"

#include "formats/byte_reader.h"
#include "presentation/audio/midi_vlq.h"

namespace vardoke::presentation {

TrackBytes first_track_bytes(std::span<const std::uint8_t> file, std::uint64_t header_length) {
  const std::uint64_t size = file.size();
  // The chunk starts at h+8: its 4-byte tag and 4-byte length put the events at h+16, with the
  // length at h+12. The caller must ensure the file holds that many bytes.
  const std::uint64_t begin = header_length + 16;
  const std::uint64_t stated_end = begin + formats::load_u32be(file, static_cast<std::size_t>(header_length + 12));
  // A stated length past the file is clipped to the file's size.
  return {static_cast<std::size_t>(begin), static_cast<std::size_t>(stated_end < size ? stated_end : size)};
}

void walk_midi_track(std::span<const std::uint8_t> data, std::size_t begin, std::size_t end,
                     const std::function<bool(const TrackEvent&)>& on_event) {
  std::size_t p = begin;
  int running = -1;
  while (p < end) {
    const VlqRead delta = read_vlq(data, p, end);
    // An incomplete delta, or no byte after it, ends the walk.
    if (!delta.complete || p >= end) return;
    TrackEvent event;
    event.delta = delta.value;
    if (data[p] & 0x80) {
      event.status = data[p++];
      // A system status leaves running status unchanged, so data bytes after a meta event still
      // use the last channel status.
      if (event.status < 0xF0) running = event.status;
    } else if (running >= 0) {
      event.status = running;
    } else {
      return;
    }

    if (event.status >= 0xF0) {
      if (event.status == 0xFF) {
        if (p >= end) return;
        event.meta_type = data[p++];
      }
      // F0, F7 and every other system status read a length here; for FF the length follows the
      // meta type.
      event.length = read_vlq(data, p, end).value;
      // Clipped to the bytes left, so `body` never passes `end`.
      const std::size_t n = static_cast<std::size_t>(event.length < end - p ? event.length : end - p);
      event.body = data.subspan(p, n);
      p += n;
      if (!on_event(event)) return;
      continue;
    }

    const int type = event.status & 0xF0;
    const bool one_byte = type == 0xC0 || type == 0xD0;
    const std::size_t need = one_byte ? 1 : 2;
    // A channel message cut short ends the walk without a callback.
    if (end - p < need) return;
    event.data1 = data[p];
    event.data2 = one_byte ? 0 : data[p + 1];
    p += need;
    if (!on_event(event)) return;
  }
}

}  // namespace vardoke::presentation
