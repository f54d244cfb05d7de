#include "formats/sqz.h"

#include <algorithm>
#include <array>
#include <memory>

namespace vardoke::formats {
namespace {

constexpr unsigned kMinWidth = 9;
constexpr unsigned kMaxWidth = 12;
constexpr std::uint16_t kFirstLimit = 512;
constexpr std::uint16_t kResetCode = 256;
constexpr std::uint16_t kAltResetCode = 257;
constexpr std::uint16_t kFirstFreeCode = 258;
constexpr std::size_t kDictionarySize = 4096;
// Positions available in the string buffer before a chain's root byte.
constexpr std::size_t kMaxChainBeforeRoot = kDictionarySize - 1;

// The most bytes a stream of this size can unpack to: a code takes at least 9 bits, and the n-th code
// gives at most n bytes (every string is one byte longer than one given before it).
std::uint64_t reachable_length(std::size_t stream_size) {
  const std::uint64_t codes = (static_cast<std::uint64_t>(stream_size) * 8) / kMinWidth + 1;
  return codes * (codes + 1) / 2;
}

class LzwDecoder {
 public:
  // One reservation, no larger than the stream can fill: a header may declare a megabyte over a few
  // bytes of codes.
  LzwDecoder(std::span<const std::uint8_t> bytes, std::uint32_t length) : in_(bytes), length_(length) {
    out_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(length, reachable_length(bytes.size() - kSqzHeaderSize))));
  }

  std::vector<std::uint8_t> run() {
    reset_dictionary();
    while (out_.size() < length_) {
      const std::uint16_t code = read_code();
      if (code == kResetCode || code == kAltResetCode) {
        reset_dictionary();
        continue;
      }
      std::size_t pos = 0;
      std::uint16_t walk = code;
      if (code >= next_) {
        if (code != next_) throw SqzError("sqz: bad code");
        // The string being defined right now: the previous string plus its own first byte.
        buffer_[pos++] = first_;
        walk = prev_;
      }
      while (walk > 255) {
        if (pos >= kMaxChainBeforeRoot) throw SqzError("sqz: corrupt dictionary chain");
        buffer_[pos++] = suffix_[walk];
        walk = prefix_[walk];
      }
      first_ = static_cast<std::uint8_t>(walk);
      buffer_[pos++] = first_;
      // A string that runs past the declared length can only end in the size mismatch; stopping
      // here keeps the output within its single reservation.
      if (pos > length_ - out_.size()) throw SqzError("sqz: output size mismatch");
      while (pos > 0) out_.push_back(buffer_[--pos]);
      if (next_ < kDictionarySize) {
        suffix_[next_] = first_;
        prefix_[next_] = prev_;
        ++next_;
      }
      prev_ = code;
    }
    if (out_.size() != length_) throw SqzError("sqz: output size mismatch");
    return std::move(out_);
  }

 private:
  std::uint16_t read_code() {
    if (next_ == limit_ && width_ != kMaxWidth) {
      ++width_;
      limit_ = static_cast<std::uint16_t>(limit_ * 2);
    }
    shift_in_byte();
    if (held_ < width_) shift_in_byte();
    held_ -= width_;
    const auto code = static_cast<std::uint16_t>(acc_ >> held_);
    acc_ &= (1u << held_) - 1u;
    return code;
  }

  void shift_in_byte() {
    if (pos_ >= in_.size()) throw SqzError("sqz: truncated stream");
    acc_ = (acc_ << 8) | in_[pos_++];
    held_ += 8;
  }

  void reset_dictionary() {
    limit_ = kFirstLimit;
    width_ = kMinWidth;
    next_ = kFirstFreeCode;
    const std::uint16_t code = read_code();
    if (code < 256) {
      prev_ = code;
      first_ = static_cast<std::uint8_t>(code);
      out_.push_back(first_);
    } else if (code != kAltResetCode) {
      throw SqzError("sqz: non-literal code after reset");
    }
  }

  std::span<const std::uint8_t> in_;
  std::size_t pos_ = kSqzHeaderSize;
  std::uint32_t acc_ = 0;
  unsigned held_ = 0;
  unsigned width_ = kMinWidth;
  std::uint16_t limit_ = kFirstLimit;
  std::uint16_t next_ = kFirstFreeCode;
  std::uint16_t prev_ = 0;
  std::uint8_t first_ = 0;
  std::uint32_t length_;
  std::vector<std::uint8_t> out_;
  std::array<std::uint8_t, kDictionarySize> suffix_{};
  std::array<std::uint16_t, kDictionarySize> prefix_{};
  std::array<std::uint8_t, kDictionarySize> buffer_{};
};

}  // namespace

std::uint32_t sqz_declared_length(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kSqzHeaderSize) return 0;
  return (static_cast<std::uint32_t>(bytes[0] & 0x0F) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 8) |
         bytes[2];
}

std::uint8_t sqz_method(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2) return 0;
  return static_cast<std::uint8_t>(bytes[1] >> 4);
}

std::vector<std::uint8_t> unpack_sqz(std::span<const std::uint8_t> bytes) {
  const std::uint32_t length = sqz_declared_length(bytes);
  if (bytes.size() < kSqzHeaderSize + 1 || sqz_method(bytes) != kSqzMethodLzw || length == 0) {
    throw SqzError("sqz: bad header");
  }
  // About 16 KB of tables: kept off the stack.
  auto decoder = std::make_unique<LzwDecoder>(bytes, length);
  return decoder->run();
}

}  // namespace vardoke::formats
