#pragma once
// The pictures of the level-3 descent, drawn from the level's tile sheet, sprite sheet and screen
// tile table: the trunk and the player sink out of screen 17 (stage 1), the view scrolls down to
// screen 18 (stage 2, enhanced only), and they come down into screen 18 among bubbles (stage 3).
// Each stage hands its 320x200 frames to a present callback, which paces them.
#include <cstdint>
#include <functional>
#include <vector>

#include "formats/rgb.h"
#include "formats/sprite.h"
#include "prepare/exe_tables.h"
#include "presentation/render/frame_buffer.h"
#include "systems/systems_state.h"

namespace vardoke::presentation {

// False: the window was closed (or a present refused) and the stage ends.
using DescentPresent = std::function<bool(const FrameBuffer&)>;

struct DescentStage {
  systems::SystemsState* world = nullptr;
  const std::vector<formats::Sprite>* tiles = nullptr;
  const std::vector<formats::Sprite>* sprites = nullptr;
  const std::vector<formats::Rgb>* palette = nullptr;
  const prepare::ScreenTileTable* screens = nullptr;
  FrameBuffer* frame = nullptr;
  bool enhanced = false;
  bool extend_columns = false;  // the HD HUD's extended tile columns
  DescentPresent present;
};

// Opaque black with tile 31 at (0, 9) and (160, 9) when the sheet has it.
void draw_descent_background(FrameBuffer& frame, const std::vector<formats::Sprite>& tiles,
                             const std::vector<formats::Rgb>& palette);
// The remapped placements from `first` on (negative and out-of-sheet tiles skipped).
void draw_screen_placements(FrameBuffer& frame, const std::vector<prepare::TilePlacement>& placements, std::size_t first,
                            const std::vector<formats::Sprite>& tiles, const std::vector<formats::Rgb>& palette,
                            bool extend_columns);
void draw_placement_offset(FrameBuffer& frame, const prepare::TilePlacement& placement,
                           const std::vector<formats::Sprite>& tiles, const std::vector<formats::Rgb>& palette,
                           std::int32_t dy);
// The enhanced mode's extra bubbles of step b (b = frame / 4).
void draw_descent_bubbles(DescentStage& stage, std::int32_t b);

// Each returns false when the window was closed, with the state's `level_ended` set.
[[nodiscard]] bool descent_fall(DescentStage& stage);
[[nodiscard]] bool descent_scroll(DescentStage& stage);
[[nodiscard]] bool descent_arrive(DescentStage& stage);

// Row r of a scroll frame at step k (1 to 36): row r - c of the upper picture while it lies in it,
// else row r - c - 200 of the lower one, c = trunc(k / 36 * -200). Both inputs are width x 200.
void compose_scroll_rows(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& upper,
                         const std::vector<std::uint8_t>& lower, std::int32_t width, std::int32_t k);

inline constexpr std::int32_t kDescentScrollSteps = 36;

}  // namespace vardoke::presentation
