#pragma once
// The one walk through the events of a MIDI track, shared by the song converter and the MIDI file
// reader: delta times, running status, meta and system events with their lengths cut at the track's
// end, and the channel messages with their one or two data bytes. Damage ends the walk.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace vardoke::presentation {

// Where the first track's bytes lie in a file whose header chunk is `header_length` bytes long
// (after its eight-byte head): after the track's own head, to its stated end cut at the file's end.
// The file must hold at least header_length + 16 bytes.
struct TrackBytes {
  std::size_t begin = 0;
  std::size_t end = 0;
};
TrackBytes first_track_bytes(std::span<const std::uint8_t> file, std::uint64_t header_length);

struct TrackEvent {
  std::uint64_t delta = 0;              // the delta time before the event
  int status = 0;                       // with running status applied; 0xFF for a meta event
  std::uint8_t meta_type = 0;           // meta events only
  std::uint64_t length = 0;             // meta and system events: the stated length
  std::span<const std::uint8_t> body;   // meta and system events: their bytes, cut at the track's end
  std::uint8_t data1 = 0, data2 = 0;    // channel messages; data2 is 0 for the one-byte ones
};

// Calls `on_event` for each event of the track [begin, end) of `data` (end <= data.size()) until the
// track ends, a delta time or a message runs past its end, a data byte comes without a running
// status, or `on_event` returns false.
void walk_midi_track(std::span<const std::uint8_t> data, std::size_t begin, std::size_t end,
                     const std::function<bool(const TrackEvent&)>& on_event);

}  // namespace vardoke::presentation
