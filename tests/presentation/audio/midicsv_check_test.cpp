// Independent checks with Debian's midicsv/csvmidi and python3-midiutil: songs authored as CSV (or by
// midiutil) become exact MIDI bytes; our conversion is read back by midicsv, and our loader must see
// the events midicsv prints. Every case skips with a message when a tool is missing.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "presentation/audio/mdi_to_smf.h"
#include "presentation/audio/smf_loader.h"
#include "support/external_tool.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

using testkit::have_tool;
using testkit::run_tool;
using testkit::shell_quote;
using testkit::TempDir;
using Bytes = std::vector<std::uint8_t>;

Bytes read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every line gets a newline, the last one too, so text appended after it starts on its own line.
std::string join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// One track's records as CSV, wrapped into a whole file and written by csvmidi.
Bytes csvmidi(const TempDir& dir, const std::vector<std::string>& track, int division = 96) {
  // One header with format 0 and one track at the given division, then track 1's records, which
  // the caller ends with End_track, and the End_of_file record.
  const std::string csv = "0, 0, Header, 0, 1, " + std::to_string(division) + "\n1, 0, Start_track\n" + join(track) +
                          "0, 0, End_of_file\n";
  const auto in = dir.write("in.csv", csv);
  const auto out = dir.path() / "in.mid";
  // EXPECT rather than ASSERT: a failed run is recorded and the test goes on with whatever bytes
  // the file holds.
  EXPECT_TRUE(run_tool("csvmidi " + shell_quote(in.string()) + " " + shell_quote(out.string())));
  return read_bytes(out);
}

// midicsv's records of a MIDI file, one string per line, spaces removed.
std::vector<std::string> midicsv(const TempDir& dir, const Bytes& midi) {
  const auto in = dir.write("out.mid", midi);
  const auto out = dir.path() / "out.csv";
  EXPECT_TRUE(run_tool("midicsv " + shell_quote(in.string()) + " " + shell_quote(out.string())));
  std::vector<std::string> lines;
  std::istringstream text(read_text(out));
  for (std::string line; std::getline(text, line);) {
    std::string compact;
    for (char c : line) {
      if (c != ' ' && c != '\r') compact += c;
    }
    if (!compact.empty()) lines.push_back(compact);
  }
  return lines;
}

// Removes spaces only, inside quoted text too, just as midicsv() does, so both sides agree.
std::vector<std::string> compact(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) {
    std::string c;
    for (char ch : l) {
      if (ch != ' ') c += ch;
    }
    out.push_back(c);
  }
  return out;
}

// Both tools are needed: csvmidi writes the inputs and midicsv reads the results.
bool have_midicsv() { return have_tool("csvmidi") && have_tool("midicsv"); }

// Used as the first record of the song 2 row; that row's expected records show no such event, so
// the conversion drops it.
const char* kInstrument =
    "Sequencer_specific, 34, 0, 0, 63, 0, 1, 0, 1, 1, 3, 15, 2, 1, 2, 5, 20, 0, 0, 0, 1, 0, 1, 0, 15, 2, 1, 2, 5, 0, 0, "
    "0, 0, 0, 0, 0";

// The records the converter's setup should show, in the order given: for each pair a program
// change, then controller 7 at 127, both at tick 0.
std::vector<std::string> setup(std::vector<std::pair<int, int>> channel_programs) {
  std::vector<std::string> out;
  for (const auto& [c, p] : channel_programs) {
    out.push_back("1, 0, Program_c, " + std::to_string(c) + ", " + std::to_string(p));
    out.push_back("1, 0, Control_c, " + std::to_string(c) + ", 7, 127");
  }
  return out;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each row authors an MDI song as CSV, converts it with the row's song id and gm flag, and reads
// the result back with midicsv. In song 2 the note-on at 20 ends the sounding note first, the
// key-35 note-on with velocity 0 ends key 36 on channel 9, and bend, controller and aftertouch
// vanish; in song 0 the setup programs are mapped but the program change keeps 77, and the
// note-off for key 0 becomes one for the sounding key 70.
TEST(MidicsvCheck, ConvertedSongsShowThePrescribedEvents) {
  VARDOKE_REQUIRE_TOOL(have_midicsv(), "csvmidi/midicsv not installed (Debian package midicsv)");
  const struct {
    const char* what;
    int song_id;
    bool gm;
    std::vector<std::string> mdi;
    std::vector<std::string> smf;  // midicsv's track records of the conversion
  } rows[] = {
      {"song 2: setup, one note per channel, dropped events",
       2, false,
       {std::string("1, 0, ") + kInstrument, "1, 0, Sequencer_specific, 6, 0, 0, 63, 0, 2, 1",
        "1, 0, Note_on_c, 0, 60, 100", "1, 10, Pitch_bend_c, 0, 9000", "1, 15, Control_c, 0, 10, 64",
        "1, 20, Note_on_c, 0, 62, 90", "1, 25, Channel_aftertouch_c, 0, 3", "1, 30, Note_off_c, 0, 62, 64",
        "1, 40, Note_on_c, 6, 36, 100", "1, 44, Note_on_c, 6, 35, 0", "1, 50, End_track"},
       setup({{1, 28}, {2, 98}, {3, 44}, {4, 30}, {5, 117}, {6, 37}, {9, 0}}) +
           std::vector<std::string>{"1, 0, Note_on_c, 1, 60, 100", "1, 20, Note_off_c, 1, 60, 0",
                                    "1, 20, Note_on_c, 1, 62, 90", "1, 30, Note_off_c, 1, 62, 64",
                                    "1, 40, Note_on_c, 9, 36, 100", "1, 44, Note_off_c, 9, 36, 0",
                                    "1, 50, End_track"}},
      {"song 0 mapped to General MIDI, program changes kept unmapped",
       0, true,
       {"1, 0, Tempo, 600000", "1, 0, Program_c, 5, 77", "1, 12, Note_on_c, 5, 70, 80",
        "1, 24, Note_off_c, 5, 0, 0", "1, 30, End_track"},
       setup({{1, 19}, {2, 52}, {3, 88}, {4, 43}, {5, 75}, {9, 0}}) +
           std::vector<std::string>{"1, 0, Tempo, 600000", "1, 0, Program_c, 5, 77", "1, 12, Note_on_c, 5, 70, 80",
                                    "1, 24, Note_off_c, 5, 70, 0", "1, 30, End_track"}},
      {"song 4: three channels share one part",
       4, false,
       {"1, 0, Note_on_c, 3, 50, 90", "1, 0, Note_on_c, 4, 55, 90", "1, 0, Note_on_c, 5, 57, 90",
        "1, 96, Note_off_c, 4, 55, 0", "1, 96, End_track"},
       setup({{1, 30}, {2, 78}, {3, 15}, {4, 95}, {4, 122}, {9, 0}}) +
           std::vector<std::string>{"1, 0, Note_on_c, 4, 50, 90", "1, 0, Note_on_c, 4, 55, 90",
                                    "1, 0, Note_on_c, 4, 57, 90", "1, 96, Note_off_c, 4, 55, 0", "1, 96, End_track"}},
      {"unknown song: default map, no setup, text and end kept, end added",
       -1, true,
       {"1, 0, Text_t, \"hello\"", "1, 5, Note_on_c, 0, 60, 1", "1, 9, Note_on_c, 15, 61, 1",
        "1, 20, Sequencer_specific, 3, 1, 2, 3", "1, 30, Note_on_c, 0, 62, 1", "1, 30, End_track"},
       {"1, 0, Text_t, \"hello\"", "1, 5, Note_on_c, 1, 60, 1", "1, 9, Note_on_c, 9, 61, 1",
        "1, 30, Note_off_c, 1, 60, 0", "1, 30, Note_on_c, 1, 62, 1", "1, 30, End_track"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    const Bytes mdi = csvmidi(dir, row.mdi);
    const std::vector<std::string> got = midicsv(dir, mdi_to_smf(mdi, row.song_id, row.gm));
    // The expected header states division 96 like the input, and both sides go through the same
    // compacting before they are compared.
    const std::vector<std::string> want = compact(std::vector<std::string>{"0, 0, Header, 0, 1, 96", "1, 0, Start_track"} +
                                                  row.smf + std::vector<std::string>{"0, 0, End_of_file"});
    EXPECT_EQ(got, want);
  }
}

// One event in a form both sides can produce: channel messages leave tempo 0, and tempo events
// leave status and data 0.
struct Seen {
  std::uint32_t tick;
  int status, data1, data2;
  std::uint32_t tempo;
  bool operator==(const Seen&) const = default;
};

// Lets gtest print a mismatched event field by field.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{" << s.tick << ", " << s.status << ", " << s.data1 << ", " << s.data2 << ", " << s.tempo << "}";
}

// The events of midicsv's first track, as the loader must see them.
std::vector<Seen> first_track_events(const std::vector<std::string>& lines) {
  // midicsv record names mapped to the high nibble of their status byte.
  static const std::map<std::string, int> kinds = {{"Note_off_c", 0x80}, {"Note_on_c", 0x90},
                                                   {"Poly_aftertouch_c", 0xA0}, {"Control_c", 0xB0},
                                                   {"Program_c", 0xC0}, {"Channel_aftertouch_c", 0xD0},
                                                   {"Pitch_bend_c", 0xE0}};
  std::vector<Seen> out;
  for (const auto& line : lines) {
    std::vector<std::string> f;
    std::stringstream s(line);
    for (std::string item; std::getline(s, item, ',');) f.push_back(item);
    // Only track 1 is read; track 0 holds the header and end-of-file records.
    if (f.size() < 3 || f[0] != "1") continue;
    const auto tick = static_cast<std::uint32_t>(std::stoul(f[1]));
    if (f[2] == "Tempo") {
      out.push_back({tick, 0, 0, 0, static_cast<std::uint32_t>(std::stoul(f[3]))});
      continue;
    }
    const auto kind = kinds.find(f[2]);
    // Text, sysex, sequencer-specific and track start and end records are skipped, so the loader
    // must produce no event for them either.
    if (kind == kinds.end()) continue;
    const int status = kind->second | std::stoi(f[3]);
    const int a = std::stoi(f[4]);
    if (kind->second == 0xE0) {
      // midicsv prints the 14-bit bend value; 12345 splits into 12345 & 0x7F = 57 and 12345 >> 7 =
      // 96.
      out.push_back({tick, status, a & 0x7F, a >> 7, 0});
    } else {
      // Program and channel aftertouch records have no second data field, so data2 is 0.
      out.push_back({tick, status, a, f.size() > 5 ? std::stoi(f[5]) : 0, 0});
    }
  }
  return out;
}

// The loader's events in the same form; a load failure is recorded and whatever events were read
// are still compared.
std::vector<Seen> loaded_events(const Bytes& smf) {
  MidiSequence s;
  EXPECT_TRUE(load_smf(s, smf));
  std::vector<Seen> out;
  for (const MidiEvent& e : s.events) out.push_back({e.tick, e.status, e.data1, e.data2, e.tempo});
  return out;
}

// Written by csvmidi at division 480: the delta up to tick 70000 needs three VLQ bytes, and the
// last row starts with leading silence and puts a tempo after the first note.
TEST(MidicsvCheck, FilesWrittenByCsvmidiLoadAsMidicsvPrintsThem) {
  VARDOKE_REQUIRE_TOOL(have_midicsv(), "csvmidi/midicsv not installed (Debian package midicsv)");
  const struct {
    const char* what;
    std::vector<std::string> track;
  } rows[] = {
      {"every channel message kind",
       {"1, 0, Tempo, 450000", "1, 0, Program_c, 3, 17", "1, 0, Note_on_c, 3, 60, 100",
        "1, 7, Control_c, 3, 7, 99", "1, 9, Pitch_bend_c, 3, 12345", "1, 11, Channel_aftertouch_c, 3, 44",
        "1, 13, Poly_aftertouch_c, 3, 60, 21", "1, 96, Note_off_c, 3, 60, 64", "1, 200, End_track"}},
      {"meta and system events between messages",
       {"1, 0, Text_t, \"abc\"", "1, 0, Note_on_c, 9, 36, 100", "1, 3, System_exclusive, 3, 65, 16, 247",
        "1, 4, Note_on_c, 9, 36, 0", "1, 5, Sequencer_specific, 6, 0, 0, 63, 0, 2, 1", "1, 6, Tempo, 250000",
        "1, 8, Note_on_c, 15, 127, 127", "1, 70000, Note_off_c, 15, 127, 0", "1, 70000, End_track"}},
      {"leading silence and a late first tempo",
       {"1, 480, Note_on_c, 0, 60, 1", "1, 481, Tempo, 300000", "1, 500, Note_off_c, 0, 60, 0", "1, 500, End_track"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    const Bytes smf = csvmidi(dir, row.track, 480);
    EXPECT_EQ(loaded_events(smf), first_track_events(midicsv(dir, smf)));
  }
}

// A Python interpreter that has midiutil, or an empty string.
std::string midiutil_python() {
  // The fixed path is tried first, then python3 found on PATH; the first that can import midiutil
  // is returned.
  for (const char* python : {"/usr/bin/python3", "python3"}) {
    if (run_tool(std::string(python) + " -c 'import midiutil' >/dev/null 2>&1")) return python;
  }
  return {};
}

TEST(MidicsvCheck, FilesWrittenByMidiutilLoadAsMidicsvPrintsThem) {
  VARDOKE_REQUIRE_TOOL(have_midicsv(), "csvmidi/midicsv not installed (Debian package midicsv)");
  const std::string python = midiutil_python();
  VARDOKE_REQUIRE_TOOL(!python.empty(), "python3 with midiutil not available (Debian package python3-midiutil)");
  TempDir dir;
  // The script writes the same song as a format 1 and a format 2 file, with times in ticks at 240
  // per quarter note.
  const auto script = dir.write("song.py", R"(import sys
from midiutil import MIDIFile
for fmt, name in ((1, sys.argv[1]), (2, sys.argv[2])):
    m = MIDIFile(1, file_format=fmt, ticks_per_quarternote=240, eventtime_is_ticks=True)
    m.addTempo(0, 0, 100)
    m.addProgramChange(0, 2, 0, 40)
    for i, key in enumerate((60, 62, 64, 65, 67)):
        m.addNote(0, 2, key, i * 240, 200, 70 + i)
    m.addNote(0, 9, 36, 0, 60, 110)
    m.addControllerEvent(0, 2, 300, 10, 30)
    m.addPitchWheelEvent(0, 2, 500, 1000)
    m.addTempo(0, 960, 120)
    with open(name, "wb") as f:
        m.writeFile(f)
)");
  const auto format1 = dir.path() / "format1.mid";
  const auto format2 = dir.path() / "format2.mid";
  ASSERT_TRUE(run_tool(python + " " + shell_quote(script.string()) + " " + shell_quote(format1.string()) + " " +
                       shell_quote(format2.string())));
  for (const auto& path : {format1, format2}) {
    SCOPED_TRACE(path.filename().string());
    const Bytes smf = read_bytes(path);
    const auto want = first_track_events(midicsv(dir, smf));
    EXPECT_EQ(loaded_events(smf), want);
    // Guards against midicsv yielding no events, where an empty load would compare equal.
    EXPECT_FALSE(want.empty());
  }
}

}  // namespace
}  // namespace vardoke::presentation
