#include "support/sqz_writer.h"

#include <stdexcept>

namespace vardoke::testkit {
namespace {

constexpr std::uint32_t kMaxLength = 0xFFFFF;
constexpr unsigned kCodeSpace = 4096;
constexpr unsigned kFirstEntry = 258;

// The packer keeps two views of the dictionary: its own (strings it has seen, defined one code
// ahead) and the reader's (which defines an entry only when it reads the following code). The
// reader's count decides the code width, so it is modelled exactly.
class Packer {
 public:
  Packer(std::uint32_t length, const SqzPackOptions& options, SqzPackStats& stats)
      : writer_(length), options_(options), stats_(stats), table_(kCodeSpace * 256, 0) {}

  std::vector<std::uint8_t> run(std::span<const std::uint8_t> data) {
    start_generation();
    std::size_t i = 0;
    if (options_.lead_with_257) {
      // The reader takes 257 in place of the first literal and keeps its previous code (0), so the
      // literal that follows defines an entry: byte 0 followed by that literal.
      write(257, false);
      data_codes_ = 1;
      define(0, data[0]);
    }
    unsigned current = data[i++];
    for (; i < data.size(); ++i) {
      const std::uint8_t c = data[i];
      const unsigned known = lookup(current, c);
      if (known != 0) {
        current = known;
        continue;
      }
      write_data_code(current);
      define(current, c);
      current = c;
      if (options_.reset_every != 0 && data_codes_ >= options_.reset_every) {
        write(options_.reset_code, false);
        ++stats_.resets;
        start_generation();
      }
    }
    write_data_code(current);
    return writer_.finish();
  }

 private:
  void start_generation() {
    std::fill(table_.begin(), table_.end(), std::uint16_t{0});
    own_next_ = kFirstEntry;
    reader_next_ = kFirstEntry;
    width_ = 9;
    limit_ = 512;
    data_codes_ = 0;
  }

  unsigned lookup(unsigned prefix, std::uint8_t c) const { return table_[prefix * 256 + c]; }

  void define(unsigned prefix, std::uint8_t c) {
    if (own_next_ >= kCodeSpace) return;
    table_[prefix * 256 + c] = static_cast<std::uint16_t>(own_next_++);
  }

  void write_data_code(unsigned code) {
    if (code >= kFirstEntry && code == reader_next_) ++stats_.pending_codes;
    // Every data code but the first of a generation makes the reader define one entry.
    write(code, data_codes_ > 0);
    ++data_codes_;
  }

  void write(unsigned code, bool reader_defines) {
    if (reader_next_ == limit_ && width_ < 12) {
      ++width_;
      limit_ *= 2;
    }
    if (reader_next_ == kCodeSpace) ++stats_.frozen_codes;
    writer_.code(code, width_);
    ++stats_.codes;
    ++stats_.by_width[width_];
    if (code > stats_.max_code) stats_.max_code = code;
    if (reader_defines && reader_next_ < kCodeSpace) ++reader_next_;
  }

  SqzBitWriter writer_;
  const SqzPackOptions& options_;
  SqzPackStats& stats_;
  std::vector<std::uint16_t> table_;  // (prefix code, byte) -> code; 0 = not defined
  unsigned own_next_ = kFirstEntry;
  unsigned reader_next_ = kFirstEntry;
  unsigned width_ = 9;
  unsigned limit_ = 512;
  std::size_t data_codes_ = 0;
};

}  // namespace

std::vector<std::uint8_t> sqz_header(std::uint32_t length, std::uint8_t method) {
  return {static_cast<std::uint8_t>((length >> 16) & 0x0F), static_cast<std::uint8_t>((method & 0x0F) << 4),
          static_cast<std::uint8_t>(length & 0xFF), static_cast<std::uint8_t>((length >> 8) & 0xFF)};
}

SqzBitWriter::SqzBitWriter(std::uint32_t declared_length, std::uint8_t method)
    : bytes_(sqz_header(declared_length, method)) {}

SqzBitWriter& SqzBitWriter::code(unsigned value, unsigned width) {
  bits_ = (bits_ << width) | (value & ((1u << width) - 1u));
  held_ += width;
  while (held_ >= 8) {
    held_ -= 8;
    bytes_.push_back(static_cast<std::uint8_t>(bits_ >> held_));
  }
  bits_ &= (std::uint64_t{1} << held_) - 1u;
  return *this;
}

std::vector<std::uint8_t> SqzBitWriter::finish() const {
  std::vector<std::uint8_t> out = bytes_;
  if (held_ > 0) out.push_back(static_cast<std::uint8_t>(bits_ << (8 - held_)));
  return out;
}

std::vector<std::uint8_t> pack_sqz(std::span<const std::uint8_t> data, const SqzPackOptions& options,
                                   SqzPackStats* stats) {
  if (data.empty() || data.size() > kMaxLength) throw std::invalid_argument("pack_sqz: 1 to 1048575 bytes");
  if (options.reset_code != 256 && options.reset_code != 257) {
    throw std::invalid_argument("pack_sqz: reset code must be 256 or 257");
  }
  SqzPackStats local;
  Packer packer(static_cast<std::uint32_t>(data.size()), options, stats != nullptr ? *stats : local);
  return packer.run(data);
}

}  // namespace vardoke::testkit
