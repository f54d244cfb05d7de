/*
 * Sets monsters to their awake state in the level's live entity list for display, keeping a copy
 * of each entity by index, and restore writes those copies back. Construction and restore must
 * bracket the draw.
 */
#include "presentation/level/monster_wake_preview.h"

namespace vardoke::presentation {

MonsterWakePreview::MonsterWakePreview(Loaded& level) : level_(level) {
  systems::SystemsState& s = level.state;
  for (std::size_t i = 0; i < s.entities.size(); ++i) {
    core::Entity& e = s.entities[i];
    if (!e.active || !core::is_monster_type(e.type) || e.state != 0 || e.visible) continue;
    // Skipped when the player's x is 2 or less, or when the monster's y is not strictly between 15
    // above and 30 below the player; player_y 100 takes y 86 to 129.
    if (s.player_x <= 2 || e.y <= s.player_y - 15 || e.y >= s.player_y + 30) continue;
    saved_.emplace_back(i, e);
    e.state = 1;
    e.anim = 0;
    e.state_count = 0;
    // Faces 1 when the monster is right of the player or less than 20 to its left; x 90 with
    // player_x 110 gives 90 + 20 >= 110, so 1.
    e.dir = (e.x + 20 >= s.player_x) ? 1 : 0;
    e.visible = 1;
    e.frame = e.wake_frame;
  }
}

void MonsterWakePreview::restore() {
  std::vector<core::Entity>& entities = level_.state.entities;
  for (auto& [index, copy] : saved_) {
    // An index past the end of a list that has shrunk is dropped.
    if (index < entities.size()) entities[index] = std::move(copy);
  }
  saved_.clear();
}

}  // namespace vardoke::presentation
