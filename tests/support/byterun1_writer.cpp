/*
 * Packs bytes as PackBits by scanning the input once. Where two or more equal bytes start, one
 * repeat group is written; otherwise literal bytes are gathered into a group.
 */
#include "support/byterun1_writer.h"

namespace vardoke::testkit {
namespace {

constexpr std::size_t kMaxRun = 128;

// Counts equal bytes from at, at least 1 and at most 128, so a run of 300 becomes repeat groups of
// 128, 128 and 44.
std::size_t run_length(std::span<const std::uint8_t> data, std::size_t at) {
  std::size_t n = 1;
  while (at + n < data.size() && n < kMaxRun && data[at + n] == data[at]) ++n;
  return n;
}

}  // namespace

std::vector<std::uint8_t> pack_byterun1(std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> out;
  std::size_t i = 0;
  while (i < data.size()) {
    const std::size_t run = run_length(data, i);
    if (run >= 2) {
      // A run of 2 gives 255 and a run of 128 gives 129.
      out.push_back(static_cast<std::uint8_t>(257 - run));
      out.push_back(data[i]);
      i += run;
      continue;
    }
    // Gather literals until a run of two or more starts or the group is full.
    std::size_t n = 1;
    while (i + n < data.size() && n < kMaxRun && run_length(data, i + n) < 2) ++n;
    out.push_back(static_cast<std::uint8_t>(n - 1));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
               data.begin() + static_cast<std::ptrdiff_t>(i + n));
    i += n;
  }
  return out;
}

}  // namespace vardoke::testkit
