// The club swing overlay, by 2 - club_flag: {dx, dy, sprite} without and with the axe.
#include <array>

#include "presentation/render/entity_layer.h"
#include "presentation/render/sprite_ids.h"

namespace vardoke::presentation {
namespace {

constexpr std::array<std::array<ClubOverlay, 2>, 2> kClubRows = {{
    {{{14, -15, kClubHighSprite}, {14, -15, kClubAxeHighSprite}}},  // club_flag 2
    {{{20, 3, kClubSprite}, {20, 3, kClubAxeSprite}}},              // club_flag 1
}};

}  // namespace

const ClubOverlay* club_overlay(std::int32_t club_flag, bool axe) {
  if (club_flag != 1 && club_flag != 2) return nullptr;
  return &kClubRows[static_cast<std::size_t>(2 - club_flag)][axe ? 1 : 0];
}

}  // namespace vardoke::presentation
