/*
 * Keeps large byte buffers between uses, on one process-wide shelf. The shelf holds buffers handed
 * back by give_spare_buffer, plus one buffer that stock_spare_buffers grows a step per call.
 * take_spare_buffer pulls the best fit off the shelf. The combined capacity of the kept and
 * stocking buffers stays within kSpareBufferMaxBytes.
 */
#include "presentation/render/spare_buffers.h"

#include <algorithm>
#include <utility>

namespace vardoke::presentation {
namespace {

struct Shelf {
  std::vector<std::vector<std::uint8_t>> kept;
  std::vector<std::uint8_t> stocking;  // the buffer being touched a step at a time
};

Shelf& shelf() {
  // The shelf is a function-local static, created on first use and shared by every caller.
  static Shelf s;
  return s;
}

std::size_t kept_bytes(const Shelf& s) {
  // Counts capacities rather than sizes, including the stocking buffer.
  std::size_t total = s.stocking.capacity();
  for (const auto& b : s.kept) total += b.capacity();
  return total;
}

}  // namespace

std::vector<std::uint8_t> take_spare_buffer(std::size_t bytes) {
  Shelf& s = shelf();
  auto best = s.kept.end();
  for (auto it = s.kept.begin(); it != s.kept.end(); ++it) {
    // Picks the best fit: the smallest capacity that holds bytes. With kept buffers of 2 MB and 8
    // MB, a 3 MB request takes the 8 MB buffer and a 1 MB request takes the 2 MB one.
    if (it->capacity() >= bytes && (best == s.kept.end() || it->capacity() < best->capacity())) best = it;
  }
  if (best == s.kept.end()) return std::vector<std::uint8_t>(bytes);
  std::vector<std::uint8_t> out = std::move(*best);
  s.kept.erase(best);
  // Within the capacity: no new memory, and only a tail that grows is written.
  out.resize(bytes);
  return out;
}

void give_spare_buffer(std::vector<std::uint8_t>& buffer) {
  // Moving into a local leaves the caller's vector empty whether or not it is kept. A refused
  // buffer is freed when b goes out of scope.
  std::vector<std::uint8_t> b = std::move(buffer);
  buffer.clear();
  Shelf& s = shelf();
  if (b.capacity() < kSpareBufferMinBytes || kept_bytes(s) + b.capacity() > kSpareBufferMaxBytes) return;
  s.kept.push_back(std::move(b));
}

bool stock_spare_buffers(std::size_t bytes, std::size_t count, std::size_t step) {
  Shelf& s = shelf();
  const auto holding = static_cast<std::size_t>(
      std::count_if(s.kept.begin(), s.kept.end(), [bytes](const auto& b) { return b.capacity() >= bytes; }));
  // Stocking stops once count kept buffers can hold bytes, or when bytes is below the minimum.
  if (holding >= count || bytes < kSpareBufferMinBytes) return false;
  if (s.stocking.capacity() < bytes) {
    // The limit check counts the new capacity in place of the old one. A stocking buffer that is
    // too small is dropped, along with its touched bytes.
    if (kept_bytes(s) - s.stocking.capacity() + bytes > kSpareBufferMaxBytes) return false;
    s.stocking = {};
    s.stocking.reserve(bytes);
  }
  // Growing within the reserved capacity writes (and so touches) only the new part.
  s.stocking.resize(std::min(bytes, s.stocking.size() + std::max<std::size_t>(step, 1)));
  if (s.stocking.size() == bytes) s.kept.push_back(std::exchange(s.stocking, {}));
  return true;
}

std::size_t spare_buffer_bytes() { return kept_bytes(shelf()); }

std::size_t spare_buffer_count() { return shelf().kept.size(); }

void clear_spare_buffers() {
  Shelf& s = shelf();
  s.kept.clear();
  s.stocking = {};
}

}  // namespace vardoke::presentation
