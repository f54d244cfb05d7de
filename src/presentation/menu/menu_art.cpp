/*
 * Loads the title menu's art from two archives. The background picture and the sprite font are
 * required: any failure stops the load, records the member, archive and reason, and leaves ok
 * false. The cursor's sprite sheet and palette are optional: a failure in either clears both and
 * keeps the art usable. The search order differs by member: the font and the sheet prefer the
 * first archive, the picture is read only from the second, and the palette prefers the second.
 */
#include "presentation/menu/menu_art.h"

#include <algorithm>
#include <exception>

#include "formats/mat.h"
#include "formats/palette_rgba.h"
#include "formats/pc1.h"

namespace vardoke::presentation {
namespace {

// Returns whichever of the two archives holds the name first, or null when neither does; the
// argument order sets the preference.
const formats::CurArchive* first_with(std::string_view name, const formats::CurArchive& a, const formats::CurArchive& b) {
  if (a.contains(name)) return &a;
  if (b.contains(name)) return &b;
  return nullptr;
}

// The picture row by row into a 320x200 frame: a picture of another size keeps its top-left corner.
FrameBuffer native_frame(const formats::Pc1Image& picture) {
  FrameBuffer frame;
  // A picture wider or taller than 320x200 is clipped to its top-left part. A smaller one leaves
  // the rest of the frame as constructed.
  const std::size_t w = std::min<std::size_t>(picture.width, kNativeWidth);
  const std::size_t h = std::min<std::size_t>(picture.height, kNativeHeight);
  for (std::size_t y = 0; y < h; ++y) {
    // The source stride is the picture's full width, even when fewer columns are copied.
    const std::size_t from = y * picture.width;
    // A pixel buffer shorter than width × height stops the copy at the first row it cannot fill.
    if (from + w > picture.pixels.size()) break;
    // Each frame row is 320 pixels of 4 bytes, so row y starts at byte y × 1280.
    formats::indexed_to_rgba(std::span(picture.pixels).subspan(from, w), picture.palette,
                             std::span(frame.rgba).subspan(y * kNativeWidth * 4, w * 4));
  }
  return frame;
}

}  // namespace

const formats::Sprite* MenuArt::cursor() const {
  return sprites.size() > kMenuCursorSprite ? &sprites[kMenuCursorSprite] : nullptr;
}

MenuArt make_menu_art(const formats::CurArchive& cur, const formats::CurArchive& vga) {
  MenuArt art;
  const formats::CurArchive* font_archive = first_with("CHARSET1.MAT", cur, vga);
  // Records the problem and returns a copy of the art with ok still false; each required-part
  // failure returns through this.
  const auto refuse = [&art](const char* member, const char* archive, std::string why) {
    art.problem_member = member;
    art.problem_archive = archive;
    art.problem = std::move(why);
    return art;
  };
  // The picture is looked up only in the second archive.
  if (!vga.contains("BULLE.PC1")) return refuse("BULLE.PC1", "", "not in FILESA.VGA");
  if (font_archive == nullptr) return refuse("CHARSET1.MAT", "", "not in FILESA.CUR or FILESA.VGA");
  try {
    art.background = native_frame(formats::parse_pc1(vga.find("BULLE.PC1").data));
  } catch (const std::exception& e) {
    return refuse("BULLE.PC1", "FILESA.VGA", e.what());
  }
  try {
    art.font = formats::parse_mat(font_archive->find("CHARSET1.MAT").data, "CHARSET1.MAT");
  } catch (const std::exception& e) {
    // The archive named in the problem is the one the font was actually read from.
    return refuse("CHARSET1.MAT", font_archive == &cur ? "FILESA.CUR" : "FILESA.VGA", e.what());
  }
  // The cursor sprite and its colours are a nicety: without them the cursor is a bar.
  try {
    if (const formats::CurArchive* sheet = first_with("L1SPR.MAT", cur, vga)) {
      art.sprites = formats::parse_mat(sheet->find("L1SPR.MAT").data, "L1SPR.MAT");
    }
    // The palette looks in vga first, the reverse of the sheet's order.
    if (const formats::CurArchive* fond = first_with("FOND1.PC1", vga, cur)) {
      art.sprite_palette = formats::parse_pc1(fond->find("FOND1.PC1").data).palette;
    }
  } catch (const std::exception&) {
    art.sprites.clear();
    art.sprite_palette.clear();
  }
  // The art becomes ok only after both required parts have parsed.
  art.ok = true;
  return art;
}

}  // namespace vardoke::presentation
