#pragma once
// Bounds-checked little-endian words at data offsets of one executable, for the table readers.
#include <cstdint>
#include <span>

#include "prepare/exe_variant.h"

namespace vardoke::prepare {

class ExeWords {
 public:
  explicit ExeWords(const ExeImage& exe) : exe_(exe.bytes), variant_(exe.variant) {}

  const ExeVariant& variant() const { return variant_; }
  std::int64_t file_offset(std::int64_t data_offset) const { return exe_file_offset(variant_, data_offset); }
  // Whether `count` bytes at data offset `data_offset` lie inside the file.
  bool holds(std::int64_t data_offset, std::int64_t count) const {
    const std::int64_t at = file_offset(data_offset);
    return at >= 0 && count >= 0 && at <= static_cast<std::int64_t>(exe_.size()) &&
           count <= static_cast<std::int64_t>(exe_.size()) - at;
  }
  // How many bytes of the file lie from data offset `data_offset` on (0 outside the file).
  std::int64_t bytes_from(std::int64_t data_offset) const {
    const std::int64_t at = file_offset(data_offset);
    return at >= 0 && at <= static_cast<std::int64_t>(exe_.size()) ? static_cast<std::int64_t>(exe_.size()) - at : 0;
  }
  // The word at a data offset; throws ExeTableError "read past end of executable" outside the file.
  std::uint16_t u16(std::int64_t data_offset) const {
    if (!holds(data_offset, 2)) throw ExeTableError(kExeReadPastEnd);
    const auto at = static_cast<std::size_t>(file_offset(data_offset));
    return static_cast<std::uint16_t>(exe_[at] | (exe_[at + 1] << 8));
  }
  std::int16_t i16(std::int64_t data_offset) const { return static_cast<std::int16_t>(u16(data_offset)); }

 private:
  std::span<const std::uint8_t> exe_;
  ExeVariant variant_;
};

}  // namespace vardoke::prepare
