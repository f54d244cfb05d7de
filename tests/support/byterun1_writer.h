#pragma once
// A ByteRun1 (PackBits) packer: runs of 2..128 equal bytes as (257 - n, byte), other bytes as
// (n - 1, n bytes) for n up to 128.
#include <cstdint>
#include <span>
#include <vector>

namespace vardoke::testkit {

std::vector<std::uint8_t> pack_byterun1(std::span<const std::uint8_t> data);

}  // namespace vardoke::testkit
