#pragma once
// The game's AdLib MDI songs: a Standard MIDI File whose tracks carry channel messages plus
// sequencer-specific meta events (type 0x7F) that set FM instruments. All numbers big-endian.
//
//   MThd, u32 header length h (>= 6), u16 format, u16 tracks, u16 division (ticks per quarter note)
//   at 8 + h the tracks: "MTrk", u32 length, events (delta time, message; running status)
//
// AdLib event data (meta 0x7F): 3 bytes not examined, u16 code, then
//   code 1 (34 bytes): channel, modulator KSL MULT FB AR SL EG DR RR TL AM VIB KSR CON,
//                      carrier the same 13, modulator waveform, carrier waveform
//   codes 2 and 3 (6 bytes): one value (deep tremolo, deep vibrato for the FM player)
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vardoke::presentation {

enum MdiEventKind : std::uint8_t {
  kMdiChannelMessage = 0,
  kMdiTempo = 1,
  kMdiAdlib = 2,
};

// Instrument values per operator, modulator first then carrier (14 each).
enum MdiInstrumentValue : int {
  kInsKsl = 0, kInsMult, kInsFb, kInsAr, kInsSl, kInsEg, kInsDr, kInsRr, kInsTl, kInsAm, kInsVib, kInsKsr,
  kInsCon, kInsWs,
  kInsPerOperator = 14,
};

struct MdiEvent {
  std::uint32_t tick = 0;  // absolute within its track
  std::uint8_t kind = kMdiChannelMessage;
  std::uint8_t status = 0;  // channel status for a channel message, else 0
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;   // 0 for one-byte messages
  std::uint32_t tempo = 0;  // tempo events: microseconds per quarter note
  int code = -1;            // AdLib events with more than 4 bytes of data
  int channel = -1;         // AdLib code 1 with an instrument
  int value = 0;            // AdLib codes 2 and 3
  bool has_instrument = false;
  // KSL&3, MULT&15, FB&7, AR&15, SL&15, EG!=0, DR&15, RR&15, TL&63, AM!=0, VIB!=0, KSR!=0,
  // CON (1 when the file's byte is 0), WS&3; modulator then carrier.
  std::array<std::uint8_t, 28> instrument{};
};

struct MdiSong {
  bool valid = false;
  int division = 0;  // as stored; 0 is possible
  std::vector<MdiEvent> events;  // all tracks appended in order, ticks restarting in each
};

// Reads a whole MDI file; a damaged file gives valid false, no events and division 0.
MdiSong parse_mdi(std::span<const std::uint8_t> file);

}  // namespace vardoke::presentation
