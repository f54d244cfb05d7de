/*
 * Builds a one-track Standard MIDI File from an MDI song's first track. `mdi_to_smf` copies the
 * source header and has SmfTrackWriter write the song's program and volume setup at time 0.
 * `convert_track` then walks the source track with `walk_midi_track` and passes each event through
 * the writer, which remaps channels by the song's channel map and tracks one sounding note per
 * source channel. `finish` closes the track, and the result gets a fresh MTrk length.
 */
#include "presentation/audio/mdi_to_smf.h"

#include <array>
#include <cstring>
#include <initializer_list>

#include "formats/byte_reader.h"
#include "presentation/audio/midi_track_walk.h"
#include "presentation/audio/midi_vlq.h"
#include "presentation/audio/song_tables.h"

namespace vardoke::presentation {

namespace {

using formats::load_u32be;

// Above every 7-bit note number, so it marks a channel with no note sounding.
constexpr int kNoNote = 128;

// The new track: events written with the pending delta time, which dropped events add to.
class SmfTrackWriter {
 public:
  // Dropped events add their deltas: a dropped controller after 10 ticks, then a note 5 ticks
  // later, writes the note with delta 15.
  void add_delta(std::uint64_t delta) { pending_ += delta; }

  void emit(std::initializer_list<std::uint8_t> bytes) {
    // The pending delta is written once and then cleared; `emit_meta` relies on this, writing the
    // length and body after it with no delta.
    write_vlq(track_, pending_);
    pending_ = 0;
    track_.insert(track_.end(), bytes);
  }

  void emit_meta(std::uint8_t type, std::span<const std::uint8_t> body) {
    emit({0xFF, type});
    write_vlq(track_, body.size());
    track_.insert(track_.end(), body.begin(), body.end());
  }

  // Source channel `s` sounds on target channel `t`; each source channel holds one note at a time.
  void emit_channel_event(int type, std::uint8_t t, int s, std::uint8_t data1, std::uint8_t data2) {
    // Tracked by source channel, so two source channels mapped to one target channel each keep
    // their own note.
    int& n = tracked_[static_cast<std::size_t>(s)];
    const auto off = static_cast<std::uint8_t>(0x80 | t);
    // A note-on with velocity 0 counts as a note-off.
    if (type == 0x90 && data2 != 0) {
      // A new note first releases the held one: with note 60 held, a note-on for 64 writes off 60,
      // then on 64.
      if (n < kNoNote) emit({off, static_cast<std::uint8_t>(n), 0});
      emit({static_cast<std::uint8_t>(0x90 | t), data1, data2});
      n = data1;
    } else if (type == 0x90) {
      if (n < kNoNote) emit({off, static_cast<std::uint8_t>(n), 0});
      n = kNoNote;
    } else if (type == 0x80) {
      // Key 0 means the tracked note; any other key is released as given, and the tracked note is
      // forgotten either way.
      const int key = data1 != 0 ? data1 : n;
      // With nothing sounding the event is dropped, and its delta stays pending.
      if (key >= kNoNote) return;
      emit({off, static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(data2 & 0x7F)});
      n = kNoNote;
    } else if (type == 0xC0) {
      emit({static_cast<std::uint8_t>(0xC0 | t), data1});
    }
  }

  // Program and full volume for each of the song's channels, at time 0.
  void emit_song_setup(int song_id, const std::array<std::uint8_t, 16>& map, bool gm) {
    const std::map<int, int>* programs = song_programs(song_id);
    // A song with no program table gets no setup.
    if (programs == nullptr) return;
    for (const auto& [key, program] : *programs) {
      // Keys are read as channels 1-16: key 1 is source channel 0, and key 17 wraps to 0, before
      // the channel map is applied.
      const std::uint8_t c = map[static_cast<std::size_t>((key - 1) & 15)];
      const int p = gm ? mt32_to_gm_program(program) : program;
      // Written with a literal zero delta, ahead of any pending delta; controller 7 at 127 is full
      // channel volume.
      track_.insert(track_.end(), {0x00, static_cast<std::uint8_t>(0xC0 | c), static_cast<std::uint8_t>(p)});
      track_.insert(track_.end(), {0x00, static_cast<std::uint8_t>(0xB0 | c), 7, 127});
    }
  }

  // The track closed by an end-of-track event unless it already ends with one.
  std::vector<std::uint8_t> finish() {
    static constexpr std::uint8_t kEnd[3] = {0xFF, 0x2F, 0x00};
    // Skips a second end-of-track when the source's own FF 2F 00 was copied as the last event.
    if (track_.size() < 3 || std::memcmp(track_.data() + track_.size() - 3, kEnd, 3) != 0) {
      track_.insert(track_.end(), {0x00, 0xFF, 0x2F, 0x00});
    }
    return std::move(track_);
  }

 private:
  std::vector<std::uint8_t> track_;
  std::uint64_t pending_ = 0;
  // Every channel starts with no note.
  std::array<int, 16> tracked_ = [] {
    std::array<int, 16> a{};
    a.fill(kNoNote);
    return a;
  }();
};

// Converts the source track [begin, end) into `writer`, up to its end or its first damage.
void convert_track(std::span<const std::uint8_t> data, TrackBytes track, const std::array<std::uint8_t, 16>& map,
                   SmfTrackWriter& writer) {
  walk_midi_track(data, track.begin, track.end, [&](const TrackEvent& e) {
    writer.add_delta(e.delta);
    if (e.status == 0xFF) {
      // Every meta event except 0x7F is copied, tempo and end-of-track included.
      if (e.meta_type != 0x7F) writer.emit_meta(e.meta_type, e.body);
    } else if (e.status < 0xF0) {
      const int type = e.status & 0xF0;
      // Controllers, pitch bends, pressure, and F0/F7 events fall through here and are dropped.
      if (type == 0x80 || type == 0x90 || type == 0xC0) {
        const int s = e.status & 15;
        writer.emit_channel_event(type, map[static_cast<std::size_t>(s)], s, e.data1, e.data2);
      }
    }
    // Always true, so the walk runs to the end of the track or to its first damage.
    return true;
  });
}

}  // namespace

std::vector<std::uint8_t> mdi_to_smf(std::span<const std::uint8_t> mdi, int song_id, bool gm) {
  const std::uint64_t size = mdi.size();
  if (size < 14 || std::memcmp(mdi.data(), "MThd", 4) != 0) return {mdi.begin(), mdi.end()};
  const std::uint64_t h = load_u32be(mdi, 4);
  // At least h+16 bytes ensures the first chunk's tag and length, read by `first_track_bytes`, lie
  // within the file.
  if (size < h + 16 || std::memcmp(mdi.data() + h + 8, "MTrk", 4) != 0) return {mdi.begin(), mdi.end()};

  const std::array<std::uint8_t, 16>& map = song_channel_map(song_id);
  SmfTrackWriter writer;
  writer.emit_song_setup(song_id, map, gm);
  convert_track(mdi, first_track_bytes(mdi, h), map, writer);
  const std::vector<std::uint8_t> track = writer.finish();

  // The source header bytes 0 to h+7 are copied as they are, so the division is kept.
  std::vector<std::uint8_t> out(mdi.begin(), mdi.begin() + static_cast<std::ptrdiff_t>(h + 8));
  out.insert(out.end(), {'M', 'T', 'r', 'k'});
  // Stored big-endian, as the chunk format requires.
  const auto length = static_cast<std::uint32_t>(track.size());
  out.insert(out.end(), {static_cast<std::uint8_t>(length >> 24), static_cast<std::uint8_t>(length >> 16),
                         static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
  out.insert(out.end(), track.begin(), track.end());
  return out;
}

}  // namespace vardoke::presentation
