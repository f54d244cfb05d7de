// Writes the seed corpora of the fuzz targets, made by the test kit's writers: small valid inputs of
// every format, so that a short fuzz run starts deep inside the readers instead of at their first
// check. Usage: vardoke-fuzz-seeds <folder>; the corpora kept in tests/fuzz/seeds come from it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/byterun1_writer.h"
#include "support/cur_writer.h"
#include "support/exe_writer.h"
#include "support/file_out.h"
#include "support/game_songs.h"
#include "support/lzss_writer.h"
#include "support/sqz_writer.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"
#include "core/guarded_run.h"
#include "prepare/exe_layout_tables.h"
#include "prepare/exe_variant.h"
#include "prepare/game_archives.h"
#include "presentation/audio/mdi_to_smf.h"
#include "presentation/level/headless_run.h"
#include "presentation/level/level_loading.h"
#include "presentation/level/level_table.h"
#include "presentation/level/save_state.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;
using namespace vardoke::testkit;

// Seeds stay small: a fuzzer mutates short inputs faster and they are kept in the repository.
constexpr std::size_t kMaxSeed = 16 * 1024;

void put(const fs::path& root, const std::string& target, const std::string& name, const Bytes& bytes,
         std::size_t max_size = kMaxSeed) {
  if (bytes.size() > max_size) return;
  const fs::path dir = root / ("fuzz_" + target);
  fs::create_directories(dir);
  write_file_bytes(dir / name, bytes);
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes prefixed(std::initializer_list<std::uint8_t> prefix, const Bytes& body) {
  Bytes out(prefix);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

bool ends_with(const std::string& name, const std::string& extension) {
  return name.size() >= extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
}

void write_members(const fs::path& root) {
  for (const SyntheticArchive& archive : synthetic_archives()) {
    for (const CurMember& m : archive.members) {
      if (ends_with(m.name, ".MAT")) put(root, "parse_mat", m.name, prefixed({m.name.rfind("CHARSET", 0) == 0 ? std::uint8_t{1} : std::uint8_t{0}}, m.data));
      if (ends_with(m.name, ".DUR")) put(root, "parse_dur", m.name, m.data);
      if (ends_with(m.name, ".PC1")) put(root, "parse_pc1", m.name, m.data);
      if (ends_with(m.name, ".VOC")) put(root, "parse_voc", m.name, m.data);
    }
  }
  // A small archive with a packed and a stored member.
  const Bytes small = text("member bytes, member bytes, member bytes");
  put(root, "parse_cur_archive", "two_members", write_cur_archive({{"A.MAT", small, std::nullopt}, {"B.TXT", small, small}}));
}

void write_songs(const fs::path& root) {
  int index = 0;
  for (const SongScore& score : game_song_scores()) {
    const Bytes mdi = write_song(score);
    put(root, "parse_mdi", score.name, mdi);
    put(root, "load_smf", score.name, mdi);
    // The loader also reads what the converter writes: tempo maps, track names, program changes.
    put(root, "load_smf", score.name + ".mid", vardoke::presentation::mdi_to_smf(mdi, index, true));
    put(root, "mdi_to_smf", score.name, prefixed({static_cast<std::uint8_t>(index % 10 | (index & 1) << 7)}, mdi));
    // The converted songs, as the MIDI synthesizers and a port play them.
    put(root, "play_smf", score.name + ".mid", vardoke::presentation::mdi_to_smf(mdi, index, false));
    put(root, "play_smf", score.name + ".gm.mid", vardoke::presentation::mdi_to_smf(mdi, index, true));
    ++index;
  }
}

void write_packers(const fs::path& root) {
  Bytes data;
  for (int i = 0; i < 600; ++i) data.push_back(static_cast<std::uint8_t>(i % 7 == 0 ? i : i / 50));
  const Bytes packed_lzss = pack_lzss(data);
  put(root, "unpack_lzss", "runs", packed_lzss);
  put(root, "unpack_byterun1", "runs", prefixed({0x00, static_cast<std::uint8_t>(data.size() / 4)}, pack_byterun1(data)));
  put(root, "sqz", "runs", pack_sqz(data));
  put(root, "sqz", "restarts", pack_sqz(data, SqzPackOptions{.reset_every = 100}));
}

// Windows of the synthetic executable's data segment, from a data offset on.
Bytes segment_window(const Bytes& exe, std::int64_t data_offset, std::size_t length) {
  const auto at = static_cast<std::size_t>(written_exe_base({}) + vardoke::prepare::kDataSegmentOffset + data_offset);
  if (at >= exe.size()) return {};
  const std::size_t end = std::min(exe.size(), at + length);
  return Bytes(exe.begin() + static_cast<std::ptrdiff_t>(at), exe.begin() + static_cast<std::ptrdiff_t>(end));
}

// Each executable target reads its tables from the data offset it names; the seeds are the synthetic
// executable's tables from there on.
void write_exe_tables(const fs::path& root) {
  using namespace vardoke::prepare;
  const Bytes exe = synthetic_exe();
  for (const int level : {1, 3, 5, 7}) {
    put(root, "exe_object_lists", "level_" + std::to_string(level), segment_window(exe, exe_level_objects_offset(level), 1024));
  }
  put(root, "exe_object_lists", "caves", segment_window(exe, kExeCaveLists, 1024));
  put(root, "exe_object_lists", "secret_areas", segment_window(exe, kExeSecretLists, 1024));

  std::uint8_t pick = 0;
  for (const TileTableRow& row : tile_table_rows()) {
    put(root, "exe_tile_tables", "level_" + std::to_string(row.level), prefixed({pick++}, segment_window(exe, row.counts, 2048)));
  }
  put(root, "exe_tile_tables", "level3_caves",
      prefixed({pick}, segment_window(exe, kLevel3TileTables[0], static_cast<std::size_t>(kLevel3TablesEnd - kLevel3TileTables[0]))));

  Bytes records;
  for (const MonsterTableRow& row : monster_table_rows()) {
    for (const auto offset : {std::optional<std::int64_t>(row.record), row.second_record}) {
      if (!offset) continue;
      const Bytes record = segment_window(exe, *offset, static_cast<std::size_t>(kMonsterRecordSize));
      records.insert(records.end(), record.begin(), record.end());
    }
  }
  put(root, "exe_monster_tables", "records", records);

  const std::int64_t install_end = kSfxInstrumentSets[2] + 2 * 28;
  put(root, "exe_install", "tables", segment_window(exe, kCaveWidthWords, static_cast<std::size_t>(install_end - kCaveWidthWords)));
}

void write_texts(const fs::path& root) {
  put(root, "settings_reader", "settings", text("{\"enhanced\": true, \"hd_profile\": \"xbrz\", \"volume\": \"7\"}\n"));
  // Values of every JSON type, which keys the program does not use keep as they are written.
  const std::string raw_values =
      "{\"launcher\": [1, \"a]\", {\"b\": null}], \"ratio\": 1.5, \"none\": null, \"big\": -2e+30,\n"
      " \"nested\": {\"x\": [[[{}]]], \"y\": \"\\u00e9\\\"}\"}, \"render_scale\": 2.5, \"rom_dir\": [\"/r\"],\n"
      " \"sfx_volume\": null, \"music_volume\": 40}\n";
  put(root, "settings_reader", "raw_values", text(raw_values));
  put(root, "settings_builder", "raw_values", text(raw_values));
  // play.json as the menus write it, with every kind of value; one with values a start replaces.
  put(root, "settings_builder", "menu_written",
      text("{\n  \"aspect\": \"widescreen\",\n  \"audio_rate\": 48000,\n  \"autofire\": \"fast\",\n"
           "  \"banner_fx\": \"fire\",\n  \"bug_report_dir\": \"~/reports\",\n  \"enhanced\": true,\n"
           "  \"hd_font\": \"noto\",\n  \"hd_profile\": \"xbrz\",\n  \"key_attack\": \"Space,Left Ctrl\",\n"
           "  \"key_left\": \"Left,A\",\n  \"music_device\": \"opl\",\n  \"pad_back\": \"back\",\n"
           "  \"pad_deadzone\": 9000,\n  \"pad_jump\": \"a,lefttrigger\",\n  \"render_scale\": 3,\n"
           "  \"smooth_subframes\": \"4\",\n  \"smooth_vsync\": \"off\",\n  \"transitions\": \"smooth\",\n"
           "  \"vga_scan\": false\n}\n"));
  put(root, "settings_builder", "bad_values",
      text("\xEF\xBB\xBF{\"aspect\": \"round\", \"render_scale\": 99, \"enhance\": \"hd-text, sparkle\", "
           "\"display_mode\": \"\\u0063pu\", \"key_quit\": \"Nowhere\", \"pad_pause\": \"leftstick\", "
           "\"smooth_subframes\": \"13\", \"hd_profile\": \"xbr\", \"game_dir\": \"/g\\u00e9\", \"x\": \"\\u0000\"}"));
  put(root, "replay_inputs", "presses",
      text("{\"time_ms\":110,\"key\":\"left\",\"action\":\"press\"}\n"
           "{\"time_ms\":550,\"key\":\"right\",\"action\":\"release\"}\n"
           "{\"time_ms\":990,\"key\":\"up\",\"action\":\"press\"}\n"));
  // Arguments separated by NUL bytes, as the command-line target splits them.
  const std::string lines[] = {
      std::string("--play\0--level\0" "3\0--enhanced\0--hd-profile\0xbrz", 45),
      std::string("--game-dir\0/tmp/game\0--render-scale\0" "4\0--aspect\0widescreen\0--save-config", 71),
      std::string("--replay\0in.jsonl\0--trace\0out.jsonl\0--play-frames\0" "50\0--no-config", 64),
  };
  int index = 0;
  for (const std::string& line : lines) put(root, "command_line", "line_" + std::to_string(index++), text(line));
  // A row (the first byte) and a value, as play.json holds them.
  put(root, "key_bindings", "left", prefixed({0}, text("Left,A")));
  put(root, "key_bindings", "attack", prefixed({4}, text("Space,Left Ctrl")));
}

void write_saves(const fs::path& root) {
  // What the game saves on each platform level of the synthetic game, as it enters its first screen.
  const TempDir dir;
  const fs::path folder = write_synthetic_game(dir.path() / "game");
  const vardoke::formats::ArchiveSet archives = vardoke::prepare::open_game_archives(folder);
  for (const int display_level : {1, 3, 5, 7}) {
    const int internal = vardoke::presentation::platform_internal_level(display_level);
    auto level = std::make_unique<vardoke::presentation::Loaded>();
    if (!vardoke::presentation::load_level(folder, archives, *level, internal, 0)) continue;
    const auto save = vardoke::presentation::capture_save_state(*level, display_level);
    put(root, "read_save", "level_" + std::to_string(display_level), vardoke::presentation::serialize_save_state(save));
  }
  // Saves taken on other screens and after some play, for the target that applies them to a level.
  for (const int display_level : {1, 3, 5, 7}) {
    for (const int screen : {0, 4, 9}) {
      vardoke::presentation::HeadlessRun run;
      run.game_dir = folder;
      run.archives = &archives;
      run.display_level = display_level;
      run.start_screen = screen;
      run.frames = 30;
      run.save_at = 30;
      run.on_save = [&](const vardoke::presentation::SaveState& save) {
        put(root, "save_applied", "level_" + std::to_string(display_level) + "_screen_" + std::to_string(screen),
            vardoke::presentation::serialize_save_state(save));
        return true;
      };
      (void)vardoke::presentation::run_headless(run);
    }
  }
}

// The screen-entry target reads its input as 16-bit words: a level, the sheets' sizes, each screen's
// tiles, the object lists, a start screen and then screens to enter. The seeds give each platform
// level tables shaped like the game's, from a fixed sequence of values.
void write_screen_entries(const fs::path& root) {
  for (int level_index = 0; level_index < 4; ++level_index) {
    Bytes seed;
    const auto word = [&seed](int w) {
      seed.push_back(static_cast<std::uint8_t>(w & 0xFF));
      seed.push_back(static_cast<std::uint8_t>((w >> 8) & 0xFF));
    };
    std::uint32_t state = 12345u + static_cast<std::uint32_t>(level_index);
    const auto next = [&state](int below) {
      state = state * 1103515245u + 12345u;
      return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(below));
    };
    word(level_index);  // level
    word(level_index & 1);  // mirrored top band
    word(150);  // surface row
    word(16);  // tile height
    word(40);  // tiles
    word(2);  // cave tiles
    word(4);  // level-3 cave tiles
    word(8);  // collision records
    for (int i = 0; i < 8; ++i) {
      word(next(320));
      word(next(200));
      word(next(4));
    }
    for (int screen = 0; screen < 19; ++screen) {
      word(3);
      for (int t = 0; t < 3; ++t) {
        word(next(320));
        word(next(200));
        word(next(40));
      }
    }
    word(2);  // level-3 first tables
    for (int t = 0; t < 2; ++t) {
      word(next(320));
      word(next(200));
      word(next(4));
    }
    for (int list = 0; list < 3; ++list) {
      word(4);
      for (int o = 0; o < 4; ++o) {
        word(next(39));  // object type
        word(6);
        for (int p = 0; p < 6; ++p) word(next(320));
      }
    }
    word(120);  // cave width
    word(0);  // start screen
    for (int step = 0; step < 6; ++step) {
      word(next(19));
      word(next(2));
      word(next(3));
      word(next(19));
    }
    put(root, "screen_entry", "level_" + std::to_string(level_index), seed);
  }
}

// The font target starts from the shipped faces cut down to fit an input: the tables the glyph
// library and the font checks read (cmap, head, hhea, hmtx, loca, maxp, glyf, and the kerning in
// GPOS or kern), the outlines of the first glyphs and of the first composite glyph with the parts
// they are built from. Every other glyph keeps its number and has no outline. Beside them the
// target's folder keeps faces fuzzing found (wrapped_outline_1 and _2, whose coordinates add up past
// 16 bits); they are kept as found, not written here, and the text's tests read them.
constexpr std::size_t kMaxFaceSeed = 48 * 1024;

std::uint32_t be16(const Bytes& b, std::size_t at) { return static_cast<std::uint32_t>(b.at(at) << 8 | b.at(at + 1)); }
std::uint32_t be32(const Bytes& b, std::size_t at) { return be16(b, at) << 16 | be16(b, at + 2); }
void put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.push_back(static_cast<std::uint8_t>(v));
}
void put32(Bytes& b, std::uint32_t v) {
  put16(b, v >> 16);
  put16(b, v & 0xFFFF);
}

std::map<std::string, Bytes> face_tables(const Bytes& face) {
  std::map<std::string, Bytes> tables;
  for (std::uint32_t i = 0; i < be16(face, 4); ++i) {
    const std::size_t entry = 12 + 16 * static_cast<std::size_t>(i);
    const std::string tag(face.begin() + static_cast<std::ptrdiff_t>(entry), face.begin() + static_cast<std::ptrdiff_t>(entry + 4));
    const std::size_t offset = be32(face, entry + 8);
    const std::size_t length = be32(face, entry + 12);
    tables[tag] = Bytes(face.begin() + static_cast<std::ptrdiff_t>(offset), face.begin() + static_cast<std::ptrdiff_t>(offset + length));
  }
  return tables;
}

// The glyphs a composite outline names (none for a simple one).
std::vector<std::uint32_t> outline_parts(const Bytes& glyf, std::size_t begin, std::size_t end) {
  std::vector<std::uint32_t> parts;
  if (end - begin < 10 || be16(glyf, begin) < 0x8000) return parts;
  std::size_t p = begin + 10;
  for (std::uint32_t flags = 0x20; (flags & 0x20) && p + 4 <= end;) {
    flags = be16(glyf, p);
    parts.push_back(be16(glyf, p + 2));
    p += 4 + ((flags & 1) ? 4 : 2) + ((flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0);
  }
  return parts;
}

// A face of these tables, in tag order, each on a four-byte boundary with its checksum.
Bytes write_face(std::uint32_t version, const std::map<std::string, Bytes>& tables) {
  Bytes out;
  put32(out, version);
  const auto count = static_cast<std::uint32_t>(tables.size());
  std::uint32_t selector = 0;
  while ((2u << selector) <= count) ++selector;
  put16(out, count);
  put16(out, 16u << selector);
  put16(out, selector);
  put16(out, count * 16 - (16u << selector));
  std::size_t offset = 12 + 16 * tables.size();
  Bytes data;
  for (const auto& [tag, bytes] : tables) {
    Bytes padded = bytes;
    padded.resize((padded.size() + 3) & ~std::size_t{3}, 0);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < padded.size(); i += 4) sum += be32(padded, i);
    out.insert(out.end(), tag.begin(), tag.end());
    put32(out, sum);
    put32(out, static_cast<std::uint32_t>(offset + data.size()));
    put32(out, static_cast<std::uint32_t>(bytes.size()));
    data.insert(data.end(), padded.begin(), padded.end());
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// A kern table of one horizontal subtable with a few pairs of these glyphs.
Bytes kern_table(const std::vector<std::uint32_t>& glyphs) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  for (std::size_t i = 0; i + 1 < glyphs.size() && pairs.size() < 6; ++i) pairs.push_back({glyphs[i], glyphs[i + 1]});
  std::sort(pairs.begin(), pairs.end());
  Bytes kern;
  put16(kern, 0);
  put16(kern, 1);
  put16(kern, 0);
  put16(kern, static_cast<std::uint32_t>(14 + 6 * pairs.size()));
  put16(kern, 1);
  put16(kern, static_cast<std::uint32_t>(pairs.size()));
  put16(kern, 24);
  put16(kern, 2);
  put16(kern, static_cast<std::uint32_t>(6 * pairs.size() - 24));
  int value = -40;
  for (const auto& [left, right] : pairs) {
    put16(kern, left);
    put16(kern, right);
    put16(kern, static_cast<std::uint32_t>(value += 15) & 0xFFFF);
  }
  return kern;
}

Bytes trimmed_face(const Bytes& face, std::size_t outline_budget, bool keep_gpos, bool add_kern) {
  std::map<std::string, Bytes> tables = face_tables(face);
  const Bytes& glyf = tables.at("glyf");
  const Bytes& loca = tables.at("loca");
  const bool long_loca = be16(tables.at("head"), 50) == 1;
  const std::uint32_t glyphs = be16(tables.at("maxp"), 4);
  const auto start = [&](std::uint32_t g) -> std::size_t { return long_loca ? be32(loca, 4 * g) : 2 * be16(loca, 2 * g); };

  std::vector<bool> keep(glyphs, false);
  std::size_t kept_bytes = 0;
  const auto take = [&](auto&& self, std::uint32_t g) -> void {
    if (g >= glyphs || keep[g]) return;
    keep[g] = true;
    kept_bytes += start(g + 1) - start(g);
    for (const std::uint32_t part : outline_parts(glyf, start(g), start(g + 1))) self(self, part);
  };
  for (std::uint32_t g = 0; g < glyphs && kept_bytes < outline_budget; ++g) take(take, g);
  for (std::uint32_t g = 0; g < glyphs; ++g) {
    if (!outline_parts(glyf, start(g), start(g + 1)).empty()) {
      take(take, g);
      break;
    }
  }

  Bytes new_glyf;
  Bytes new_loca;
  std::vector<std::uint32_t> outlined;
  for (std::uint32_t g = 0; g <= glyphs; ++g) {
    long_loca ? put32(new_loca, static_cast<std::uint32_t>(new_glyf.size())) : put16(new_loca, static_cast<std::uint32_t>(new_glyf.size() / 2));
    if (g == glyphs || !keep[g] || start(g + 1) == start(g)) continue;
    new_glyf.insert(new_glyf.end(), glyf.begin() + static_cast<std::ptrdiff_t>(start(g)), glyf.begin() + static_cast<std::ptrdiff_t>(start(g + 1)));
    new_glyf.resize((new_glyf.size() + 3) & ~std::size_t{3}, 0);
    outlined.push_back(g);
  }
  std::map<std::string, Bytes> kept;
  for (const char* tag : {"cmap", "head", "hhea", "hmtx", "maxp"}) kept[tag] = tables.at(tag);
  kept["glyf"] = new_glyf;
  kept["loca"] = new_loca;
  if (keep_gpos && tables.count("GPOS")) kept["GPOS"] = tables.at("GPOS");
  if (add_kern) kept["kern"] = kern_table(outlined);
  return write_face(be32(face, 0), kept);
}

void write_faces(const fs::path& root) {
  const fs::path fonts = fs::path(VARDOKE_SOURCE_DIR) / "assets" / "fonts";
  const auto face = [&fonts](const char* name) {
    std::ifstream in(fonts / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  };
  const Bytes freckle = face("FreckleFace-Regular.ttf");
  const Bytes noto = face("NotoSans-Regular.ttf");
  put(root, "load_hd_font", "freckle_gpos", trimmed_face(freckle, 4096, true, false), kMaxFaceSeed);
  put(root, "load_hd_font", "freckle_kern", trimmed_face(freckle, 4096, false, true), kMaxFaceSeed);
  put(root, "load_hd_font", "noto_kern", trimmed_face(noto, 4096, false, true), kMaxFaceSeed);
}

int run(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vardoke-fuzz-seeds <folder>\n");
    return 2;
  }
  const fs::path root = argv[1];
  write_members(root);
  write_songs(root);
  write_packers(root);
  write_exe_tables(root);
  write_texts(root);
  write_saves(root);
  write_screen_entries(root);
  write_faces(root);
  return 0;
}

}  // namespace

// A seed that cannot be written ends the run with its line and exit code 1.
int main(int argc, char** argv) { return vardoke::core::run_guarded("vardoke-fuzz-seeds", [&] { return run(argc, argv); }); }
