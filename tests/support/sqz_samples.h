#pragma once
// Malformed SQZ files, one per way a file can be broken, each with the unpacker's message for it.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace vardoke::testkit {

struct SqzSample {
  std::string name;  // a test-name-safe description
  std::vector<std::uint8_t> bytes;
  std::string message;
};

inline void PrintTo(const SqzSample& sample, std::ostream* os) { *os << sample.name; }

std::vector<SqzSample> malformed_sqz_samples();

}  // namespace vardoke::testkit
