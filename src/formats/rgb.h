#pragma once
// One palette entry with 8-bit components.
#include <cstdint>

namespace vardoke::formats {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;

  friend bool operator==(const Rgb&, const Rgb&) = default;
};

}  // namespace vardoke::formats
