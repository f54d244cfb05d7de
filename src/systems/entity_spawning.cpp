#include "systems/entity_spawning.h"

#include "core/game_rng.h"
#include "systems/cave_width.h"
#include "systems/entity_frames.h"
#include "systems/entity_update_tables.h"

namespace vardoke::systems {
namespace {

using core::Entity;
using core::game_rng;
using core::game_rng_mod;

// Word i of a record; a word the record does not carry reads as 0.
struct Words {
  const std::vector<std::int16_t>& params;
  std::int32_t operator()(std::size_t i) const { return i < params.size() ? params[i] : 0; }
};

void set_box(Entity& e, std::int32_t w, std::int32_t h) {
  e.box_w = w;
  e.box_h = h;
}

void copy_frame_values(const prepare::MonsterRecord& record, std::vector<std::int32_t>& out) {
  out.assign(record.value.begin() + 13, record.value.begin() + 21);
}

void spawn_monster(Entity& e, const Words& w, const prepare::MonsterTables& monsters) {
  e.initial_state = w(0);
  e.respawns = w(1);
  e.home_x = e.x = w(2);
  e.home_y = e.y = w(3);
  e.dir = w(8);
  e.anim = w(9);
  e.state_count = w(10);
  if (w(0) > 0) {
    e.state = w(0);
    e.visible = 1;
  } else {
    e.state = 0;
    e.visible = 0;
  }
  set_box(e, 32, 32);
  if (const auto it = monsters.records.find(e.type); it != monsters.records.end()) {
    const auto& v = it->second.value;
    e.frame = e.wake_frame = v[8];
    e.base_frame = v[9];
    e.run_frame = v[10];
    e.stun_frame = v[7];
    e.run_limit = v[11];
    e.size_a = v[0];
    e.probe_dx = v[2];
    e.probe_dy = v[3];
    e.reach_right = v[1];
    e.reach_left = v[5];
    e.turn_xor = v[12];
    copy_frame_values(it->second, e.walk_frames);
  }
  if (const auto it = monsters.second_records.find(e.type); it != monsters.second_records.end()) {
    e.alt_frame = it->second.value[9];
    e.alt_run_frame = it->second.value[10];
    copy_frame_values(it->second, e.alt_frames);
  }
}

// Fills one entity of a record (every type but the two-entity balloons).
void spawn_one(Entity& e, const Words& w, const prepare::MonsterTables& monsters, std::int32_t cave_index) {
  e.x = w(0);
  e.y = w(1);
  using enum core::EntityType;
  switch (core::entity_type(e)) {
    case Stairs: case VineL3:
      e.param_a = w(1);
      e.param_b = w(2);
      e.visible = 0;
      break;
    case Peak: e.frame = 129; set_box(e, 16, 16); break;
    case Egg: e.hits = 2; e.frame = kEggFrameBase - e.hits; set_box(e, 16, 16); break;
    case Rock: e.hits = 3; e.frame = kRockFrameBase - e.hits; set_box(e, 16, 16); break;
    case AncestorGhost:
      e.hits = w(2);
      e.counter = w(2);
      e.flags = 0;
      e.visible = 0;
      set_box(e, 40, 30);
      break;
    case HiddenFood:
      e.base_frame = w(2);
      e.frame = 60 + w(2);
      set_box(e, 16, 16);
      e.state = 2;
      e.visible = 0;
      break;
    case SecretFood:
      e.base_frame = w(2);
      e.state = w(3);
      e.frame = 61 + w(2);
      set_box(e, 16, 16);
      break;
    case Fish:
      e.y = e.home_y = kJumperHiddenY;
      e.param_c = game_rng_mod(5) + 16;
      e.frame = kJumperRiseFrame;
      e.visible = 0;
      set_box(e, 24, 16);
      break;
    case Chimp: case ChimpL5:
      e.state = w(0);
      e.x = w(1);
      e.y = w(2);
      e.param_e = w(3);
      e.param_f = w(4);
      e.param_g = w(5);
      e.frame = e.base_frame = kChimpIdleFrame;
      set_box(e, 24, 24);
      break;
    case Bird:
      for (std::size_t i = 0; i < 4; ++i) e.path_y[i] = w(4 + i);
      e.frame = e.base_frame = 40;
      e.state = 0;
      e.visible = 0;
      set_box(e, 24, 24);
      break;
    case Platform:
      e.param_a = w(3);
      e.param_b = w(4);
      e.param_d = w(1);
      e.dir = w(5);
      e.speed = w(6);
      e.frame = -1000;  // drawn as a platform, not as a sprite
      set_box(e, 32, 8);
      break;
    case CaveEntrance: e.hits = w(2); e.visible = 0; set_box(e, 32, 32); break;
    case Fire:
      e.state = w(1);
      e.y = w(2);
      e.frame = e.base_frame = 25;
      set_box(e, 16, 24);
      break;
    case FoodCave: {
      const std::int32_t kind = w(2);
      e.base_frame = kind;
      e.state = w(3);
      e.frame = (kind >= 0 && kind < static_cast<std::int32_t>(kPowerUpIcons.size()))
                    ? kPowerUpIcons[static_cast<std::size_t>(kind)]
                    : kind + 61;
      set_box(e, 16, 16);
      break;
    }
    case CaveSign:  // only the stored exit matters
      e.x = e.y = 0;
      e.hits = w(0);
      e.home_x = w(1);
      e.home_y = w(2);
      e.visible = 0;
      break;
    case CaveSpider:
      e.y = e.home_y = w(2);
      e.hits = game_rng_mod(15);
      e.frame = e.base_frame = 118;
      set_box(e, 16, 16);
      break;
    case CaveBat:
      e.state = w(2);
      e.param_a = 40;
      e.param_b = is_cave_number(cave_index) ? cave_width(cave_index) - 8 : 312;
      e.frame = e.base_frame = 121;
      set_box(e, 16, 16);
      break;
    case AnimatedFoodL3:
      e.base_frame = w(2);
      e.frame = kAnimatedFoodFrames[static_cast<std::size_t>(w(2) & 3)];
      set_box(e, 16, 16);
      break;
    case BreakableRockL3: e.frame = kBreakableWhole; set_box(e, 16, 16); e.hits = 2; break;
    case SnakeL3:
      e.hits = game_rng_mod(10);
      e.frame = e.base_frame = kSnakeRestFrame;
      set_box(e, 24, 16);
      break;
    case ProjectileL3:
      e.x = e.home_x = w(1);
      e.y = e.home_y = w(2);
      e.shot_x = w(1) + 5;
      e.shot_y = w(2) + 5;
      e.shot_frame = kShotPartHigh;
      e.frame = kShotFrameDown;
      e.visible = 1;
      set_box(e, 24, 20);
      break;
    case JumpingFishL5:
      e.param_c = game_rng_mod(5) + 16;
      e.x = game_rng_mod(kJumperReentryWidth);
      e.y = e.home_y = kJumperHiddenY;
      e.dir = w(5);
      e.frame = kJumpingFishRise[1];
      set_box(e, 24, 16);
      break;
    case PteriyakiL7: {
      e.range_hi = w(0);
      e.range_lo = w(1);
      const std::int32_t range = w(1) < w(0) ? w(0) - w(1) : 1;
      e.x = w(1) + game_rng_mod(range);
      e.second_x = e.second_target_x = w(1) + game_rng_mod(range);
      e.anim_b_step = game_rng() & 1;
      e.anim_a_step = game_rng() & 1;
      e.y = kPteriyakiY;
      e.frame = kPteriyakiFirst;
      e.second_frame = kSecondFirst;
      e.second_y = kSecondY;
      set_box(e, 0, 0);
      break;
    }
    case ChimpL7:
      e.y = kJumperHiddenY;
      e.param_c = game_rng_mod(5) + 16;
      e.range_hi = w(4);
      e.range_lo = w(5);
      e.frame = kJumperRiseFrame;
      set_box(e, 24, 24);
      break;
    case PeakL7: e.frame = 146; set_box(e, 16, 16); break;
    default:
      if (core::is_monster_type(e.type)) {
        spawn_monster(e, w, monsters);
      } else {
        e.visible = 1;  // type 17 and unknown types have no rule
      }
      break;
  }
}

}  // namespace

std::vector<core::Entity> build_screen_entities(const std::vector<prepare::ExeObject>& objects,
                                                const prepare::MonsterTables& monsters, std::int32_t cave_index) {
  std::vector<Entity> out;
  out.reserve(objects.size() + 1);
  for (const prepare::ExeObject& object : objects) {
    const Words w{object.params};
    Entity e;
    e.type = static_cast<std::uint8_t>(object.type);
    if (object.type == static_cast<int>(core::EntityType::Balloons)) {  // one balloon record carries two balloons
      e.x = w(0);
      e.y = w(1);
      e.frame = w(2) - 1;
      set_box(e, 24, 24);
      Entity second = e;
      second.x = w(3);
      second.y = w(4);
      second.frame = w(5) - 1;
      out.push_back(std::move(e));
      out.push_back(std::move(second));
      continue;
    }
    spawn_one(e, w, monsters, cave_index);
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace vardoke::systems
