#pragma once
// Writes CUR/VGA archives: u16le data offset, a directory of {u32le stored size, name, NUL} ended by a
// zero size, then the stored members in order. Members whose names call for packing (.mat, .mdi and
// .pc1 in any case, but not charset1.mat) are LZSS-packed unless given raw.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/lzss_writer.h"

namespace vardoke::testkit {

struct CurMember {
  std::string name;
  std::vector<std::uint8_t> data;                // what a reader should get back
  std::optional<std::vector<std::uint8_t>> raw;  // when set, stored exactly as given (no packing)
};

struct CurWriteOptions {
  LzssPacking packing = LzssPacking::Greedy;
  bool end_marker = true;  // a zero size closing the directory
};

std::vector<std::uint8_t> write_cur_archive(const std::vector<CurMember>& members, const CurWriteOptions& options = {});

// The writer's own packing rule, by member name.
bool cur_name_is_packed(const std::string& name);

}  // namespace vardoke::testkit
