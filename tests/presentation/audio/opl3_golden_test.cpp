// Regression guard for the FM chip and the music player: FNV-1a-64 hashes of all four outputs of
// register scripts that reach every register group (two- and four-operator voices, rhythm, the eight
// waveforms, vibrato and tremolo, envelopes and key-off tails, both banks and the output masks), at the
// native rate and two resampled rates, and of every synthetic song through the music player. Speed work
// on the chip must leave every sample as it was. After an intended change of the output, rewrite
//   VARDOKE_UPDATE_GOLDENS=1 build/bin/test_opl_golden
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/fnv1a.h"
#include "opl_voices.h"
#include "presentation/audio/opl3_chip.h"
#include "presentation/audio/opl_music_player.h"
#include "support/game_songs.h"
#include "support/golden_switch.h"
#include "support/opl_script.h"

namespace vardoke::presentation {
namespace {

using opl_test::add_note;
using opl_test::add_operator;
using opl_test::add_voice;
using opl_test::opl_operator_offset;
using opl_test::OplOperator;
using testkit::opl_wait;
using testkit::opl_write;
using testkit::OplScript;

constexpr std::uint16_t kBank1 = 0x100;

// Lets every voice sound, then keys all off and renders the release tails down to silence.
void add_keyed_off_tail(OplScript& s, std::uint32_t sound, std::uint32_t tail) {
  s.push_back(opl_wait(sound));
  for (int bank = 0; bank < 2; ++bank) {
    // For bank 1, bank << 8 gives 0x1B0..0x1B8. The value 0x08 leaves bit 5, the key-on bit,
    // clear, so every channel of both banks enters its release at the same frame whether it was
    // sounding or not.
    for (int c = 0; c < 9; ++c) s.push_back(opl_write(static_cast<std::uint16_t>((bank << 8) + 0xB0 + c), 0x08));
  }
  // The tail wait must be long enough for the slowest release to reach silence; otherwise the hash
  // would stop mid-release.
  s.push_back(opl_wait(tail));
}

// The register bytes are derived from the channel number so that no two of the nine bank-0 voices
// match. For example, c = 3 gives modulator bytes 0x14, 0xDC, 0xEF, 0x23; carrier bytes 0x21,
// 0xC0, 0xC1, 0x17; connection byte 0x07; and a note with F-number 0x1C6 in block 5.
OplScript two_operator_voices() {
  OplScript s;
  s.push_back(opl_write(0x08, 0x40));  // note select
  for (int c = 0; c < 9; ++c) {
    const auto m = static_cast<std::uint8_t>(c);
    const OplOperator mod{static_cast<std::uint8_t>(0x01 + (c % 4) + (c & 1 ? 0x10 : 0)),
                          static_cast<std::uint8_t>(0x10 + 4 * c + ((c % 4) << 6)), static_cast<std::uint8_t>(0xF2 - m),
                          static_cast<std::uint8_t>(0x23 + 0x10 * (c % 3)), 0};
    const OplOperator car{static_cast<std::uint8_t>(0x21 + (c % 3)), static_cast<std::uint8_t>(m << 6),
                          static_cast<std::uint8_t>(0xC1 + 0x10 * (c % 3)), static_cast<std::uint8_t>(0x14 + c), 0};
    add_voice(s, c, mod, car, static_cast<std::uint8_t>((c % 8) << 1 | (c & 1)));
    add_note(s, c, 0x157 + 37 * c, 2 + c % 6, true);
    // A 300-frame gap between notes staggers the attacks, so each voice starts while the earlier
    // ones are still sounding.
    s.push_back(opl_wait(300));
  }
  add_keyed_off_tail(s, 6000, 20000);
  return s;
}

// Each channel gets one voice in bank 1 and one in bank 0 with different output-mask nibbles. For
// c = 0 these are 0x10 and 0xF6; for c = 8 they are 0x90 and 0x76. This covers many of the sixteen
// combinations of the four outputs.
OplScript bank1_and_output_masks() {
  OplScript s;
  // Bit 0 of 0x105 switches on OPL3 mode. Without it, bank 1 and the output bits of the connection
  // registers would not take effect.
  s.push_back(opl_write(0x105, 0x01));
  for (int c = 0; c < 9; ++c) {
    const OplOperator mod{0x02, static_cast<std::uint8_t>(0x18 + c), 0xF4, 0x45, static_cast<std::uint8_t>(c % 8)};
    const OplOperator car{0x21, 0x04, 0xF2, 0x26, static_cast<std::uint8_t>((c + 3) % 8)};
    add_voice(s, c, mod, car, static_cast<std::uint8_t>(((c + 1) << 4) | (c % 8) << 1 | (c % 2)), 1);
    add_voice(s, c, mod, car, static_cast<std::uint8_t>(((15 - c) << 4) | 0x06), 0);
    // The bank-1 note is written before the bank-0 note, so both notes of a channel start in the
    // same frame.
    add_note(s, c, 0x200 + 21 * c, 3 + c % 4, true, 1);
    add_note(s, c, 0x180 + 13 * c, 4, true, 0);
    s.push_back(opl_wait(250));
  }
  add_keyed_off_tail(s, 4000, 12000);
  return s;
}

// Channels c and c + 3 form pair c of a bank. The connection byte of each half is derived from
// index and half. Indices 0..3 give the bit-0 pairs (0,0), (1,0), (0,1), (1,1), so each of the
// four algorithms is used at least once. For example, index 1 gives 0x35 and 0x34.
OplScript four_operator_voices() {
  OplScript s;
  s.push_back(opl_write(0x105, 0x01));
  // 0x3F sets all six pair bits of 0x104, three per bank, so every pair is joined before any voice
  // is written.
  s.push_back(opl_write(0x104, 0x3F));
  for (int bank = 0; bank < 2; ++bank) {
    for (int pair = 0; pair < 3; ++pair) {
      const int index = bank * 3 + pair;
      for (int half = 0; half < 2; ++half) {
        const int c = pair + 3 * half;
        const OplOperator first{0x01, static_cast<std::uint8_t>(0x12 + index), 0xF3, 0x34,
                                static_cast<std::uint8_t>(index % 8)};
        const OplOperator second{0x21, static_cast<std::uint8_t>(half == 1 ? 0x00 : 0x14), 0xE2, 0x25,
                                 static_cast<std::uint8_t>((index + half) % 4)};
        // The connection bits of both halves choose among the four four-operator algorithms.
        add_voice(s, c, first, second, static_cast<std::uint8_t>(0x30 | ((index + 1) << 1) % 16 | ((index >> half) & 1)),
                  bank);
      }
      // Only the first half carries the key-on and the frequency that counts for the joined pair.
      add_note(s, pair, 0x1C0 + 40 * index, 4, true, bank);
      add_note(s, pair + 3, 0x1C0, 4, false, bank);  // the second half's own key bit plays no part
      s.push_back(opl_wait(400));
    }
  }
  // Turning the pairs off mid-note splits them back into two-operator voices.
  s.push_back(opl_wait(3000));
  // 0x15 keeps bits 0, 2 and 4 set. Pairs 0 and 2 of bank 0 and pair 1 of bank 1 stay joined; the
  // other three split.
  s.push_back(opl_write(0x104, 0x15));
  s.push_back(opl_wait(3000));
  add_keyed_off_tail(s, 1000, 12000);
  return s;
}

// The three drum channels get voices, and their frequencies are set with key-on clear. In rhythm
// mode the drums are keyed only through the low five bits of 0xBD.
OplScript rhythm() {
  OplScript s;
  const OplOperator drum{0x01, 0x00, 0xF6, 0x57, 0};
  const OplOperator deep{0x00, 0x05, 0xF8, 0x66, 0};
  add_voice(s, 6, deep, drum, 0x00);
  add_voice(s, 7, drum, OplOperator{0x01, 0x00, 0xF7, 0x48, 2}, 0x30);
  add_voice(s, 8, OplOperator{0x01, 0x00, 0xF5, 0x58, 1}, drum, 0x30);
  add_note(s, 6, 0x150, 2, false);
  add_note(s, 7, 0x200, 3, false);
  add_note(s, 8, 0x1A0, 3, false);
  for (int step = 0; step < 32; ++step) {
    // Bit 5 keeps rhythm mode on. step * 7 & 0x1F walks through many drum-key patterns; step 3
    // gives 0x15, so the value is 0x35. Steps 8..15 and 24..31 also set both depth bits, 0xC0.
    s.push_back(opl_write(0xBD, static_cast<std::uint8_t>(0x20 | (step * 7 & 0x1F) | (step & 8 ? 0xC0 : 0))));
    s.push_back(opl_wait(700));
    // Clearing the drum bits between hits keys every drum off, so the next step retriggers it
    // instead of holding it.
    s.push_back(opl_write(0xBD, 0x20));
    s.push_back(opl_wait(300));
  }
  // Rhythm mode off again while notes ring: channels 6..8 return to melodic voices.
  add_note(s, 7, 0x200, 3, true);
  // All five drums are keyed at once while channel 7 is also keyed as a melodic note.
  s.push_back(opl_write(0xBD, 0x3F));
  s.push_back(opl_wait(2000));
  // Rhythm mode and the drum keys are cleared while channel 7 still rings.
  s.push_back(opl_write(0xBD, 0x00));
  add_keyed_off_tail(s, 2000, 12000);
  return s;
}

// Both builds write the same voices; only the OPL3-mode bit differs. The two hashes therefore pin
// down how waveform values 4..7 are handled in each mode. w stays below 9, so c equals w.
OplScript waveforms(bool opl3_mode) {
  OplScript s;
  if (opl3_mode) s.push_back(opl_write(0x105, 0x01));
  for (int w = 0; w < 8; ++w) {
    const int c = w % 9;
    add_voice(s, c, OplOperator{0x01, 0x20, 0xF4, 0x33, static_cast<std::uint8_t>((w + 5) % 8)},
              OplOperator{0x21, 0x00, 0xF0, 0x07, static_cast<std::uint8_t>(w)}, static_cast<std::uint8_t>(0x31 | (w & 1) << 3));
    add_note(s, c, 0x2AE - 17 * w, 4, true);
    s.push_back(opl_wait(1500));
    // The key-off comes after 1500 frames, so each waveform's release overlaps the next voice's
    // attack.
    add_note(s, c, 0x2AE - 17 * w, 4, false);
  }
  add_keyed_off_tail(s, 100, 8000);
  return s;
}

OplScript vibrato_and_tremolo() {
  OplScript s;
  for (int depth = 0; depth < 4; ++depth) {
    // depth << 6 steps 0xBD through 0x00, 0x40, 0x80 and 0xC0, so every combination of the two
    // depth bits is used for one pass.
    s.push_back(opl_write(0xBD, static_cast<std::uint8_t>(depth << 6)));
    for (int c = 0; c < 4; ++c) {
      // c = 0..3 gives flags 0x01, 0x81, 0x41 and 0xC1: neither modulation bit, bit 7 only, bit 6
      // only, or both.
      const auto flags = static_cast<std::uint8_t>(0x01 | (c & 1 ? 0x80 : 0) | (c & 2 ? 0x40 : 0));
      add_voice(s, c, OplOperator{flags, 0x1A, 0xF3, 0x24, 0}, OplOperator{static_cast<std::uint8_t>(flags | 0x20), 0, 0xF0, 0x07, 0},
                0x04);
      add_note(s, c, 0x3FF - 150 * c, 5, true);
    }
    // Each pass lasts 30000 frames, long enough to hold several cycles of the slow modulation at
    // each depth.
    s.push_back(opl_wait(30000));
  }
  add_keyed_off_tail(s, 100, 10000);
  return s;
}

OplScript envelopes_and_tails() {
  OplScript s;
  for (int c = 0; c < 9; ++c) {
    // rate runs from 4 to 12, and the attack/decay byte is rate << 4 | (15 - rate). For example, c
    // = 0 gives 0x4B and c = 8 gives 0xC3.
    const auto rate = static_cast<std::uint8_t>(c + 4);
    const OplOperator car{static_cast<std::uint8_t>(0x01 | (c & 1 ? 0x20 : 0) | (c & 2 ? 0x10 : 0)),
                          static_cast<std::uint8_t>((c % 4) << 6 | c), static_cast<std::uint8_t>(rate << 4 | (15 - rate)),
                          static_cast<std::uint8_t>((c + 3) << 4 | (c + 2)), 0};
    // A muted modulator leaves only the carrier's envelope in the output.
    add_voice(s, c, opl_test::kMuteOperator, car, 0x01);
    add_note(s, c, 0x100 + 60 * c, c % 8, true);
  }
  s.push_back(opl_wait(8000));
  // Key-offs one by one, re-keys in mid-release, and a total-level change while sounding.
  for (int c = 0; c < 9; ++c) {
    add_note(s, c, 0x100 + 60 * c, c % 8, false);
    s.push_back(opl_wait(500));
  }
  add_note(s, 2, 0x180, 4, true);
  // 0x40 plus the operator offset is the total-level register of channel 2's carrier. Writing 0x20
  // there while the note sounds checks a level change in mid-envelope.
  s.push_back(opl_write(0x40 + opl_operator_offset(2, 1), 0x20));
  s.push_back(opl_wait(3000));
  add_note(s, 2, 0x180, 4, false);
  // Attack rate 15 and 0, decay to the sustain level, and release rate 0 holding the level forever.
  add_operator(s, opl_operator_offset(3, 1), OplOperator{0x21, 0x00, 0xF8, 0xF0, 0});
  add_note(s, 3, 0x222, 4, true);
  s.push_back(opl_wait(2000));
  add_note(s, 3, 0x222, 4, false);
  add_keyed_off_tail(s, 3000, 40000);
  return s;
}

// Random writes to every register group of both banks, including the ignored ones.
OplScript random_writes() {
  OplScript s;
  // A fixed seed makes the script the same on every run, which a stored hash needs.
  std::uint32_t state = 0x2545F491u;
  const auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    // The shift drops the low, short-period bits of the generator.
    return state >> 8;
  };
  s.push_back(opl_write(0x105, 0x01));
  for (int i = 0; i < 3000; ++i) {
    const std::uint32_t r = next();
    std::uint16_t reg = static_cast<std::uint16_t>(r & 0x1FF);
    // When bits 9..10 of r are zero (one draw in four), the register is moved to a frequency/key
    // register B0..B8 in the same bank.
    if ((r >> 9) % 4 == 0) reg = static_cast<std::uint16_t>((reg & 0x100) | 0xB0 | (r >> 12) % 9);  // more notes
    // Three out of four writes to 0x105 are dropped, so the chip stays in OPL3 mode most of the
    // time.
    if (reg == 0x105 && (r >> 16) % 4 != 0) continue;  // mostly stay in OPL3 mode
    s.push_back(opl_write(reg, static_cast<std::uint8_t>(next())));
    // After every tenth write comes a wait of 0..399 frames. A wait of 0 renders nothing.
    if (i % 10 == 9) s.push_back(opl_wait(next() % 400));
  }
  add_keyed_off_tail(s, 1000, 20000);
  return s;
}

struct ScriptCase {
  const char* name;
  std::function<OplScript()> build;
};

const std::vector<ScriptCase>& script_cases() {
  // The static vector is built once and shared by every call. Names must be unique because they
  // become keys of the hash file.
  static const std::vector<ScriptCase> cases = {
      {"two_operator_voices", two_operator_voices},
      {"bank1_and_output_masks", bank1_and_output_masks},
      {"four_operator_voices", four_operator_voices},
      {"rhythm", rhythm},
      {"waveforms_opl2", [] { return waveforms(false); }},
      {"waveforms_opl3", [] { return waveforms(true); }},
      {"vibrato_and_tremolo", vibrato_and_tremolo},
      {"envelopes_and_tails", envelopes_and_tails},
      {"random_writes", random_writes},
  };
  return cases;
}

// Samples as little-endian bytes, hashed once per script or song.
void append_samples(std::vector<std::uint8_t>& bytes, const std::int16_t* out, int count) {
  for (int i = 0; i < count; ++i) {
    // The cast keeps the two's-complement bits, and low byte first keeps the hash independent of
    // host byte order. For example, -1 becomes 0xFF, 0xFF.
    const auto v = static_cast<std::uint16_t>(out[i]);
    bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(v >> 8));
  }
}

// All four outputs of every frame.
std::uint64_t script_hash(const OplScript& script, int rate) {
  // Each script starts on a fresh chip, so no state carries over between cases or rates.
  auto chip = opl_test::make_chip(rate);
  std::vector<std::uint8_t> bytes;
  // The reserve is 8 bytes per frame: four outputs of two bytes each.
  bytes.reserve(testkit::opl_script_frames(script) * 8);
  std::int16_t frame[4] = {};
  for (const auto& step : script) {
    if (!step.wait) {
      // Writes land between frames in script order, so a write takes effect at the first frame
      // that follows it.
      chip->write(step.reg, step.value);
      continue;
    }
    for (std::uint32_t i = 0; i < step.frames; ++i) {
      chip->next_frame(frame);
      append_samples(bytes, frame, 4);
    }
  }
  return core::fnv1a64(bytes);
}

std::uint64_t song_hash(const testkit::SongScore& score, int rate, bool looping) {
  OplMusicPlayer player(rate);
  player.looping = looping;
  // A song that fails to load hashes to 0. Its name still appears, and the comparison reports it
  // as changed.
  if (!player.load(testkit::write_song(score))) return 0;
  std::vector<std::int16_t> block(2 * 1024);
  std::vector<std::uint8_t> bytes;
  // A looping song plays for 20 seconds; every other song to its end and its release tail.
  for (int total = 0; total < 20 * rate; total += 1024) {
    const int played = player.render(1024, block.data());
    // played counts stereo frames, so twice as many samples are appended.
    append_samples(bytes, block.data(), 2 * played);
    // A short block means the player stopped, so no further blocks are rendered.
    if (played < 1024) break;
  }
  return core::fnv1a64(bytes);
}

std::map<std::string, std::string> actual_hashes() {
  std::map<std::string, std::string> out;
  const auto put = [&out](const std::string& name, std::uint64_t h) {
    char text[17];
    // %016llx gives exactly 16 zero-padded hex digits, which fills text with its terminating nul.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    out[name] = text;
  };
  for (const ScriptCase& c : script_cases()) {
    const OplScript script = c.build();
    // Each script is built once and rendered at all three rates, giving keys such as
    // "rhythm@48000".
    for (int rate : {Opl3Chip::kNativeRate, 48000, 44100}) put(std::string(c.name) + "@" + std::to_string(rate), script_hash(script, rate));
  }
  for (const testkit::SongScore& score : testkit::game_song_scores()) put("song_" + score.name + "@44100", song_hash(score, 44100, false));
  // at(0) throws if the song list is empty, which fails the test instead of reading past the end.
  const testkit::SongScore first = testkit::game_song_scores().at(0);
  put("looping_" + first.name + "@48000", song_hash(first, 48000, true));
  return out;
}

std::filesystem::path hash_file() {
  // The path is resolved from VARDOKE_TEST_SOURCE_DIR rather than the working directory, so an
  // update rewrites the file under the source tree.
  return std::filesystem::path(VARDOKE_TEST_SOURCE_DIR) / "tests" / "presentation" / "audio" / "golden" /
         "opl_hashes.txt";
}

TEST(OplGoldenHashes, ScriptsAndSongsRenderAsBefore) {
  const auto actual = actual_hashes();
  if (testkit::updating_goldens()) {
    std::ofstream out(hash_file());
    out << "# FNV-1a-64 of the rendered register scripts (all four outputs) and songs (stereo).\n";
    // The map is ordered, so the file lists names in sorted order and a rewrite changes only the
    // lines whose hashes moved.
    for (const auto& [name, hash] : actual) out << name << " " << hash << "\n";
    ASSERT_TRUE(out.good()) << "cannot write " << hash_file();
    GTEST_SKIP() << "rewrote " << hash_file();
  }
  std::map<std::string, std::string> expected;
  std::ifstream in(hash_file());
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name, hash;
    // Blank lines, lines starting with # and lines with fewer than two fields are ignored.
    if (!line.empty() && line[0] != '#' && fields >> name >> hash) expected[name] = hash;
  }
  // A missing or unreadable file yields an empty map. This assertion stops the test there rather
  // than reporting every case as missing.
  ASSERT_FALSE(expected.empty()) << "no hashes in " << hash_file();
  for (const auto& [name, hash] : actual) {
    const auto it = expected.find(name);
    // Each rendered name must exist in the file with the same hash. Names in the file that were
    // not rendered are not checked.
    EXPECT_TRUE(it != expected.end() && it->second == hash)
        << name << ": expected " << (it == expected.end() ? "(none)" : it->second) << ", got " << hash;
  }
}

}  // namespace
}  // namespace vardoke::presentation
