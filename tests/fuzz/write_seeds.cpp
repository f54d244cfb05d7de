// Writes the seed corpora of the fuzz targets, made by the test kit's writers: small valid inputs of
// every format, so that a short fuzz run starts deep inside the readers instead of at their first
// check. Usage: vardoke-fuzz-seeds <folder>; the corpora kept in tests/fuzz/seeds come from it.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/byterun1_writer.h"
#include "support/cur_writer.h"
#include "support/exe_writer.h"
#include "support/game_songs.h"
#include "support/lzss_writer.h"
#include "support/sqz_writer.h"
#include "support/synthetic_game.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;
using namespace vardoke::testkit;

// Seeds stay small: a fuzzer mutates short inputs faster and they are kept in the repository.
constexpr std::size_t kMaxSeed = 16 * 1024;

void put(const fs::path& root, const std::string& target, const std::string& name, const Bytes& bytes) {
  if (bytes.size() > kMaxSeed) return;
  const fs::path dir = root / ("fuzz_" + target);
  fs::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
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
    put(root, "mdi_to_smf", score.name, prefixed({static_cast<std::uint8_t>(index % 10 | (index & 1) << 7)}, mdi));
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

void write_exe_slices(const fs::path& root) {
  // Slices of the data segment at offsets the first two bytes name.
  const Bytes exe = synthetic_exe();
  const std::size_t segment = static_cast<std::size_t>(written_exe_base({})) + 121232;
  for (std::size_t offset = 0; offset < 33152; offset += 4096) {
    if (segment + offset >= exe.size()) break;
    const std::size_t end = std::min(exe.size(), segment + offset + 2048);
    Bytes seed = {static_cast<std::uint8_t>(offset >> 8), static_cast<std::uint8_t>(offset & 0xFF)};
    seed.insert(seed.end(), exe.begin() + static_cast<std::ptrdiff_t>(segment + offset),
                exe.begin() + static_cast<std::ptrdiff_t>(end));
    put(root, "exe_tables", "segment_" + std::to_string(offset), seed);
  }
}

void write_texts(const fs::path& root) {
  put(root, "settings_reader", "settings", text("{\"enhanced\": true, \"hd_profile\": \"xbrz\", \"volume\": \"7\"}\n"));
  put(root, "replay_inputs", "presses",
      text("{\"time_ms\":110,\"key\":\"left\",\"action\":\"press\"}\n"
           "{\"time_ms\":550,\"key\":\"right\",\"action\":\"release\"}\n"
           "{\"time_ms\":990,\"key\":\"up\",\"action\":\"press\"}\n"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vardoke-fuzz-seeds <folder>\n");
    return 2;
  }
  const fs::path root = argv[1];
  write_members(root);
  write_songs(root);
  write_packers(root);
  write_exe_slices(root);
  write_texts(root);
  return 0;
}
