#pragma once
// The colours of the menus and dialogs, native and HD alike.
#include <cstdint>

#include "formats/rgb.h"

namespace vardoke::presentation {

inline constexpr formats::Rgb kMenuBoxFill{16, 20, 27};
inline constexpr std::uint8_t kMenuBoxAlpha = 224;
inline constexpr formats::Rgb kMenuTitle{127, 209, 255};
inline constexpr formats::Rgb kMenuLabelChosen{255, 255, 255};  // the cursor row; the chosen dialog button
inline constexpr formats::Rgb kMenuLabel{205, 214, 224};        // other rows, change lines, the other button
inline constexpr formats::Rgb kMenuValue{210, 220, 232};
inline constexpr formats::Rgb kMenuValueDim{125, 135, 148};     // readouts, "Back", "---", the dialog note
inline constexpr formats::Rgb kMenuHighlight{158, 255, 160};    // selected slot, cursor bar, button highlight
inline constexpr std::uint8_t kButtonHighlightAlpha = 60;
inline constexpr formats::Rgb kMenuTitleOutline{18, 6, 6};
inline constexpr formats::Rgb kMissingPaletteColour{255, 0, 255};

}  // namespace vardoke::presentation
