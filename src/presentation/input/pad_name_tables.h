#pragma once
// The rows behind the controller button labels.
#include <cstddef>

#include "presentation/input/pad_names.h"

namespace vardoke::presentation {

struct PadFaceButton {
  const char* name;
  const char* position;    // "bottom", "right", "left", "top"
  const char* glyphs[3];   // by glyph family: Xbox, Nintendo, PlayStation
};

struct PadFixedLabel {
  const char* name;
  const char* label;  // the same in every family
};

inline constexpr std::size_t kPadFaceButtonCount = 4;
inline constexpr std::size_t kPadFixedLabelCount = 8;
extern const PadFaceButton kPadFaceButtons[kPadFaceButtonCount];
extern const PadFixedLabel kPadFixedLabels[kPadFixedLabelCount];

}  // namespace vardoke::presentation
