#pragma once
// How much description a bug report holds: the form's editor takes no more, and the report writer cuts
// whatever longer text a caller hands it to the same size. Bytes are characters.

namespace vardoke::presentation {

inline constexpr int kDescriptionMaxLines = 60;
inline constexpr int kDescriptionMaxBytes = 2000;

}  // namespace vardoke::presentation
