/*
 * Builds an executable whose data segment holds a model's level tiles, object streams, monster
 * records and tables at fixed data offsets. A Segment collects little-endian words by offset and
 * records each table's claimed range; a table whose range overlaps one claimed earlier throws
 * logic_error, and values cannot be overwritten silently. write_exe fills the segment and copies
 * it to base + kDataStart in a zero-filled buffer, optionally preceded by an MZ header. A model
 * that does not fit the layout also throws logic_error.
 */
#include "support/exe_writer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vardoke::testkit {
namespace {

// Data offset 0 lies at file offset base + kDataStart.
constexpr std::int64_t kDataStart = 121232;

// Record sizes in bytes (type word included) of object types 0..39.
constexpr std::uint8_t kObjectBytes[40] = {
    2, 8, 6, 8, 8, 12, 10, 10, 14, 10, 26, 26, 26, 26, 14, 18, 16, 8, 8, 8,
    10, 8, 8, 12, 10, 8, 26, 26, 8, 8, 12, 12, 14, 26, 26, 18, 14, 6, 26, 26,
};

struct LevelOffsets {
  int level;
  std::int64_t counts;
  std::int64_t tiles;
  std::int64_t objects;
};
// Only these level numbers have tables; any other throws in write_exe and
// exe_level_objects_offset.
constexpr LevelOffsets kLevels[] = {
    {1, 8310, 8350, 13250},
    {3, 14762, 14802, 18414},
    {5, 20010, 20048, 22592},
    {7, 24118, 24158, 29948},
};

struct MonsterOffsets {
  int type;
  std::int64_t first;
  std::int64_t second;  // 0: none
};
// Each listed type needs a record in the model; only type 26 has a second one.
constexpr MonsterOffsets kMonsters[] = {
    {10, 10384, 0}, {11, 10432, 0}, {12, 10480, 0}, {13, 10528, 0}, {26, 18270, 18318},
    {27, 18366, 0}, {33, 22496, 0}, {34, 22544, 0}, {38, 29852, 0}, {39, 29900, 0},
};

constexpr std::int64_t kLevel3Caves[2] = {32362, 32554};
constexpr std::int64_t kWidthWords = 31976;
constexpr std::int64_t kFoodScores = 32916;
constexpr std::int64_t kInstruments[3] = {32972, 33034, 33096};

// The data segment under construction: words by data offset, with every table's range recorded.
class Segment {
 public:
  // Ranges are half-open, so [0,4) and [4,8) may both be claimed. word itself checks no claims.
  void claim(std::int64_t begin, std::int64_t end, const std::string& what) {
    for (const Range& r : ranges_) {
      if (begin < r.end && r.begin < end) {
        throw std::logic_error("executable tables overlap: " + what + " and " + r.what);
      }
    }
    ranges_.push_back({begin, end, what});
  }
  // Grows the buffer with zeros, so gaps between tables read 0. Only the low 16 bits are stored,
  // so -1 becomes FF FF.
  void word(std::int64_t at, std::int32_t value) {
    const auto index = static_cast<std::size_t>(at);
    if (bytes_.size() < index + 2) bytes_.resize(index + 2, 0);
    bytes_[index] = static_cast<std::uint8_t>(value & 0xFF);
    bytes_[index + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  struct Range {
    std::int64_t begin;
    std::int64_t end;
    std::string what;
  };
  std::vector<Range> ranges_;
  std::vector<std::uint8_t> bytes_;
};

// Screens are separated by a 0 word and the stream ends with 255. For one type-2 object then an
// empty screen: 2, p0, p1, 0, 255. Type 0 is rejected because it would read as a separator.
std::vector<std::int32_t> object_stream(const std::vector<ExeScreenObjects>& screens, const std::string& what) {
  std::vector<std::int32_t> words;
  for (std::size_t s = 0; s < screens.size(); ++s) {
    if (s > 0) words.push_back(0);
    for (const ExeObjectModel& object : screens[s]) {
      if (object.type < 1 || object.type > 39) throw std::logic_error(what + ": object type out of range");
      const std::size_t params = (kObjectBytes[object.type] - 2u) / 2u;
      if (object.params.size() != params) {
        throw std::logic_error(what + ": type " + std::to_string(object.type) + " needs " +
                               std::to_string(params) + " parameters");
      }
      words.push_back(object.type);
      for (std::int16_t p : object.params) words.push_back(p);
    }
  }
  words.push_back(255);
  return words;
}

// Claims 2 bytes per word before any is written.
void put_stream(Segment& segment, std::int64_t at, const std::vector<std::int32_t>& words, const std::string& what) {
  segment.claim(at, at + 2 * static_cast<std::int64_t>(words.size()), what);
  for (std::int32_t w : words) {
    segment.word(at, w);
    at += 2;
  }
}

// A multiple of 16 leaves the low four bits free for flags: x 32 with flags 3 is stored as 35.
// Each tile takes three words.
void put_tile(Segment& segment, std::int64_t at, const ExeTile& tile, std::int32_t stored_tile) {
  if (tile.x % 16 != 0 || tile.flags < 0 || tile.flags > 15) throw std::logic_error("tile x must be a multiple of 16");
  segment.word(at, tile.x | tile.flags);
  segment.word(at + 2, tile.y);
  segment.word(at + 4, stored_tile);
}

// A record spans 48 bytes. The offsets 4, 20 and 24 are the three not in the offset table.
void put_monster(Segment& segment, std::int64_t at, const std::array<std::int32_t, 21>& v, int type) {
  segment.claim(at, at + 48, "monster record " + std::to_string(type));
  // Record offsets of values 0..20; values 7 to 10 are stored one higher than they read.
  constexpr std::int64_t kAt[21] = {0, 2, 6, 8, 10, 12, 14, 16, 18, 22, 26, 28, 30, 32, 34, 36, 38, 40, 42, 44, 46};
  for (int i = 0; i < 21; ++i) segment.word(at + kAt[i], (i >= 7 && i <= 10) ? v[i] + 1 : v[i]);
  // The words nobody reads hold a marker, so a reader that takes them shows up in the comparison.
  for (std::int64_t unused : {4, 20, 24}) segment.word(at + unused, 0x7A5A);
}

}  // namespace

std::int64_t exe_level_objects_offset(int level) {
  for (const LevelOffsets& l : kLevels) {
    if (l.level == level) return l.objects;
  }
  throw std::logic_error("no platform level " + std::to_string(level));
}

// With an MZ header of 32 paragraphs the base is 512; without a header, or with 0 paragraphs, it
// is 8192.
std::int64_t written_exe_base(const ExeWriteOptions& options) {
  return options.mz_header && options.header_paragraphs != 0 ? 16 * static_cast<std::int64_t>(options.header_paragraphs)
                                                             : 8192;
}

std::vector<std::uint8_t> write_exe(const ExeModel& model, const ExeWriteOptions& options) {
  Segment segment;
  for (const ExeLevelModel& level : model.levels) {
    const LevelOffsets* offsets = nullptr;
    for (const LevelOffsets& l : kLevels) {
      if (l.level == level.level) offsets = &l;
    }
    if (offsets == nullptr) throw std::logic_error("no platform level " + std::to_string(level.level));
    const std::string name = "level " + std::to_string(level.level);
    if (level.screens.size() != 19) throw std::logic_error(name + " needs 19 screens");
    // One count word for each of the 19 screens.
    segment.claim(offsets->counts, offsets->counts + 38, name + " tile counts");
    std::int64_t record = offsets->tiles;
    std::int64_t total = 0;
    for (const auto& screen : level.screens) total += static_cast<std::int64_t>(screen.size());
    // All of a level's tiles lie back to back from offsets->tiles, 6 bytes each, and are claimed
    // as one range.
    segment.claim(record, record + 6 * total, name + " tiles");
    for (std::size_t s = 0; s < level.screens.size(); ++s) {
      const auto& tiles = level.screens[s];
      if (tiles.empty()) throw std::logic_error(name + ": every screen needs a tile");
      // Stored as count minus one: 3 tiles give 2. A screen must have at least one tile, so the
      // stored value is never negative.
      segment.word(offsets->counts + 2 * static_cast<std::int64_t>(s), static_cast<std::int32_t>(tiles.size()) - 1);
      for (const ExeTile& tile : tiles) {
        // Platform tiles are stored one higher than the model's number; level-3 cave tiles below
        // are stored as given.
        put_tile(segment, record, tile, tile.tile + 1);
        record += 6;
      }
    }
    put_stream(segment, offsets->objects, object_stream(level.objects, name + " objects"), name + " objects");
  }
  // Caves and secret areas use the same stream format as level objects, at their own fixed
  // offsets.
  put_stream(segment, kExeCaveLists, object_stream(model.caves, "cave lists"), "cave lists");
  put_stream(segment, kExeSecretLists, object_stream(model.secret_areas, "secret-area lists"), "secret-area lists");

  for (const MonsterOffsets& m : kMonsters) {
    const auto first = model.monsters.find(m.type);
    if (first == model.monsters.end()) throw std::logic_error("no monster record for type " + std::to_string(m.type));
    put_monster(segment, m.first, first->second, m.type);
    if (m.second != 0) {
      const auto second = model.second_monsters.find(m.type);
      if (second == model.second_monsters.end()) throw std::logic_error("no second monster record");
      put_monster(segment, m.second, second->second, m.type);
    }
  }

  for (int t = 0; t < 2; ++t) {
    const auto& tiles = model.level3_caves[static_cast<std::size_t>(t)];
    // Two tables of 32 tiles at 6 bytes each, 192 bytes apiece.
    if (tiles.size() != 32) throw std::logic_error("level-3 cave tables hold 32 tiles each");
    segment.claim(kLevel3Caves[t], kLevel3Caves[t] + 192, "level-3 cave table");
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      put_tile(segment, kLevel3Caves[t] + 6 * static_cast<std::int64_t>(i), tiles[i], tiles[i].tile);
    }
  }

  segment.claim(kWidthWords, kWidthWords + 98, "cave widths");
  // Skips entries 22 to 25 of cave_widths: words 0..21 take entries 0..21, and words 22..48 take
  // entries 26..52.
  for (int w = 0; w < 49; ++w) segment.word(kWidthWords + 2 * w, model.cave_widths[static_cast<std::size_t>(w < 22 ? w : w + 4)]);
  segment.claim(kFoodScores, kFoodScores + 20, "secret-area food scores");
  for (int i = 0; i < 10; ++i) segment.word(kFoodScores + 2 * i, model.secret_food_scores[static_cast<std::size_t>(i)]);
  for (int s = 0; s < 3; ++s) {
    segment.claim(kInstruments[s], kInstruments[s] + 56, "instrument set " + std::to_string(s));
    // Three sets of 28 words, 56 bytes each.
    for (int v = 0; v < 28; ++v) segment.word(kInstruments[s] + 2 * v, model.sfx_instruments[static_cast<std::size_t>(s)][static_cast<std::size_t>(v)]);
  }

  const std::int64_t base = written_exe_base(options);
  const std::size_t data_at = static_cast<std::size_t>(base + kDataStart);
  // With the default base the data starts at file byte 8192 + 121232 = 129424. Bytes that nothing
  // writes, and the trailing bytes, stay 0.
  std::vector<std::uint8_t> exe(data_at + segment.bytes().size() + options.trailing_bytes, 0);
  std::copy(segment.bytes().begin(), segment.bytes().end(), exe.begin() + static_cast<std::ptrdiff_t>(data_at));
  if (options.mz_header) {
    // "MZ", bytes in the last 512-byte page, page count, no relocations, header paragraphs.
    const std::size_t size = exe.size();
    // A 1000-byte file gives last 488 and pages 2; an exact multiple of 512 gives last 0.
    const unsigned last = static_cast<unsigned>(size % 512);
    const unsigned pages = static_cast<unsigned>((size + 511) / 512);
    const unsigned fields[] = {0x5A4D, last, pages, 0, options.header_paragraphs, 0x0010, 0xFFFF, 0, 0x0800};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
      // The nine fields are written as little-endian words at file offsets 0 to 17.
      exe[2 * i] = static_cast<std::uint8_t>(fields[i] & 0xFF);
      exe[2 * i + 1] = static_cast<std::uint8_t>(fields[i] >> 8);
    }
  }
  return exe;
}

}  // namespace vardoke::testkit
