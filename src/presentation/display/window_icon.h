#pragma once
// The program's window icon: a 1024x1024 RGBA PNG (assets/icon/vardoke-icon.png) built into the
// program at compile time.
#include <cstddef>

namespace vardoke::presentation {

extern const unsigned char kWindowIconPng[];
extern const std::size_t kWindowIconPngSize;

}  // namespace vardoke::presentation
