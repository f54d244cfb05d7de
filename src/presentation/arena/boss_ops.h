#pragma once
// What differs between the three boss fights, gathered in eight callbacks, so that the runner, the
// view and the presenter never test the level themselves.
#include <cstdint>
#include <functional>
#include <string>

#include "presentation/arena/boss_assets.h"
#include "presentation/render/render_target.h"
#include "systems/boss_fight.h"

namespace vardoke::presentation {

using ArenaDraw = std::function<void(RenderTarget&)>;

struct BossOps {
  ArenaDraw draw_full;     // background, boss, projectiles, player
  ArenaDraw draw_actors;   // the same without the background
  ArenaDraw draw_tick;     // the frame drawn for every tick
  std::function<void(const systems::BossInputs&)> step;
  std::function<bool()> take_hit_event;  // the boss's hit-sound flag, cleared
  ArenaDraw draw_overlay;  // sprites over an HD or widescreen frame, the victory and the fade
  std::function<std::int32_t()> boss_health;
  std::function<std::string()> describe;
};

// The callbacks of the fight's level, read once, here: the callbacks never look at it again, except
// `boss_health`, which all levels share. Anything but 2 and 4 plays as 6. They keep references to the
// fight, the assets and the victory frame, which outlive them; `smooth` goes to the level-6 step only.
BossOps make_boss_ops(systems::BossFight& fight, const BossAssets& assets, const std::int32_t& victory_frame,
                      bool smooth);

// The three frame-drawing slots followed by `extra` (the arrival marker); the other slots unchanged.
BossOps draw_after(BossOps ops, const ArenaDraw& extra);

}  // namespace vardoke::presentation
