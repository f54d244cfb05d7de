#pragma once
// What the title menu is drawn with, from the first archive pair: the picture BULLE.PC1 behind it,
// the game's sprite font and level 1's sprite sheet, whose sprite 33 is the menu cursor, with the
// palette of level 1's background.
#include <string>
#include <vector>

#include "formats/cur_archive.h"
#include "formats/rgb.h"
#include "formats/sprite.h"
#include "presentation/render/frame_buffer.h"
#include "presentation/render/sprite_text.h"

namespace vardoke::presentation {

// The menus' cursor in a level's sprite sheet: level 1's for the title menu, the level's own for a
// pause menu and the bug-report form.
inline constexpr std::size_t kMenuCursorSprite = 33;

struct MenuArt {
  FrameBuffer background;                      // 320x200
  SpriteFont font;
  std::vector<formats::Sprite> sprites;        // level 1's sheet; may be empty
  std::vector<formats::Rgb> sprite_palette;    // FOND1.PC1's; empty when absent
  bool ok = false;                             // false: no menu can be drawn
  // Why not, when not ok: the member missing or damaged, the archive it was read from ("FILESA.VGA"
  // or "FILESA.CUR"; empty when it is in neither) and the reason.
  std::string problem_member;
  std::string problem_archive;
  std::string problem;

  // The cursor sprite, or null when the sheet is too short (the cursor is then a bar).
  const formats::Sprite* cursor() const;
};

// The font from FILESA.CUR (else FILESA.VGA), the picture from FILESA.VGA, the sheet from the first of
// the two that has it, the palette from the first of VGA and CUR. A missing or unreadable picture or
// font leaves the art not ok; a missing or broken sheet or palette only costs the cursor sprite.
MenuArt make_menu_art(const formats::CurArchive& cur, const formats::CurArchive& vga);

}  // namespace vardoke::presentation
