#pragma once
// A view onto an RGBA8 picture at output resolution (pitch width * 4): what HD overlay, text and
// menu drawing write into. It owns nothing.
#include <cstdint>
#include <vector>

namespace vardoke::presentation {

struct Canvas {
  std::vector<std::uint8_t>* pixels = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

}  // namespace vardoke::presentation
