#pragma once
// Large picture buffers kept between the screen changes that need them. On the machines we run on,
// memory the process touches for the first time costs far more than the work done on it (up to
// 10 ms per megabyte, more than a frame for one HD picture), and a freed buffer of that size goes
// back to the system. So the HD pictures a screen change makes (upscaled strips, transition canvases,
// panoramas and backgrounds pushed out of their caches) hand their buffers back here, the next one
// takes them, and the loading screen stocks a few ahead. Main thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vardoke::presentation {

// Buffers below this size are not worth keeping; at most this many bytes are kept.
inline constexpr std::size_t kSpareBufferMinBytes = std::size_t{1} << 20;
inline constexpr std::size_t kSpareBufferMaxBytes = std::size_t{96} << 20;

// A buffer of exactly `bytes` bytes: the smallest kept one that holds them (its bytes as they were),
// else a new zeroed one.
std::vector<std::uint8_t> take_spare_buffer(std::size_t bytes);

// Keeps `buffer` for a later take when it is large enough and the kept total stays within the limit
// (else it is freed); the vector is left empty either way.
void give_spare_buffer(std::vector<std::uint8_t>& buffer);

// One step of stocking: when fewer than `count` kept buffers hold `bytes`, up to `step` more bytes of
// a new one are touched. False when the stock is complete (or cannot grow within the limit).
bool stock_spare_buffers(std::size_t bytes, std::size_t count, std::size_t step);

// Gives a buffer back when the scope that borrowed it ends, however it ends.
class SpareBufferReturn {
 public:
  explicit SpareBufferReturn(std::vector<std::uint8_t>& buffer) : buffer_(buffer) {}
  ~SpareBufferReturn() { give_spare_buffer(buffer_); }
  SpareBufferReturn(const SpareBufferReturn&) = delete;
  SpareBufferReturn& operator=(const SpareBufferReturn&) = delete;

 private:
  std::vector<std::uint8_t>& buffer_;
};

// The bytes kept (all buffers' capacities) and the number of buffers.
std::size_t spare_buffer_bytes();
std::size_t spare_buffer_count();
// Frees every kept buffer (tests, and a level that ends).
void clear_spare_buffers();

}  // namespace vardoke::presentation
