/*
 * Turns a screen's object records into entities in record order. build_screen_entities splits each
 * balloon record into two adjacent entities and gives every other record to spawn_one, which sets
 * x and y from words 0 and 1, then applies the type's table row, or the monster tables for monster
 * types, or for anything else only makes it visible.
 */
#include "systems/entity_spawning.h"

#include "systems/entity_spawn_tables.h"

namespace vardoke::systems {
namespace {

using core::Entity;

void set_box(Entity& e, std::int32_t w, std::int32_t h) {
  e.box_w = w;
  e.box_h = h;
}

void copy_frame_values(const prepare::MonsterRecord& record, std::vector<std::int32_t>& out) {
  // Takes the record's values 13 to 20, so a record needs at least 21.
  out.assign(record.value.begin() + 13, record.value.begin() + 21);
}

void spawn_monster(Entity& e, const SpawnWords& w, const prepare::MonsterTables& monsters) {
  e.initial_state = w(0);
  e.respawns = w(1);
  // Monsters replace the x and y that spawn_one set with words 2 and 3, and home starts at the
  // same spot.
  e.home_x = e.x = w(2);
  e.home_y = e.y = w(3);
  e.dir = w(8);
  e.anim = w(9);
  e.state_count = w(10);
  // A positive first state shows the monster at once; 0 or below keeps it hidden in state 0.
  if (w(0) > 0) {
    e.state = w(0);
    e.visible = 1;
  } else {
    e.state = 0;
    e.visible = 0;
  }
  set_box(e, 32, 32);
  // A type without a record keeps its default frames but still gets the 32 x 32 box.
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
  // The second record is optional and only adds the alternate frames.
  if (const auto it = monsters.second_records.find(e.type); it != monsters.second_records.end()) {
    e.alt_frame = it->second.value[9];
    e.alt_run_frame = it->second.value[10];
    copy_frame_values(it->second, e.alt_frames);
  }
}

void apply_row(Entity& e, const SpawnRow& row, const SpawnWords& w, std::int32_t cave_index) {
  for (const SpawnWord& word : row.words) {
    if (word.field != nullptr) e.*word.field = w(word.word);
  }
  if (row.frame) {
    e.frame = *row.frame;
    if (row.frame_is_base) e.base_frame = *row.frame;
  }
  // A 0 x 0 row leaves the entity's own box.
  if (row.box_w != 0 || row.box_h != 0) set_box(e, row.box_w, row.box_h);
  if (row.hits) e.hits = *row.hits;
  if (row.state) e.state = *row.state;
  if (row.hidden) e.visible = 0;
  if (row.rest != nullptr) row.rest(e, w, cave_index);
}

// Fills one entity of a record (every type but the two-entity balloons).
void spawn_one(Entity& e, const SpawnWords& w, const prepare::MonsterTables& monsters, std::int32_t cave_index) {
  e.x = w(0);
  e.y = w(1);
  if (const SpawnRow* row = find_spawn_row(core::entity_type(e))) {
    apply_row(e, *row, w, cave_index);
  } else if (core::is_monster_type(e.type)) {
    spawn_monster(e, w, monsters);
  } else {
    e.visible = 1;  // type 17 and unknown types have no rule
  }
}

}  // namespace

std::vector<core::Entity> build_screen_entities(const std::vector<prepare::ExeObject>& objects,
                                                const prepare::MonsterTables& monsters, std::int32_t cave_index) {
  std::vector<Entity> out;
  // One slot per record plus one; each balloon record adds two entities, so more can still
  // reallocate.
  out.reserve(objects.size() + 1);
  for (const prepare::ExeObject& object : objects) {
    const SpawnWords w{object.params};
    Entity e;
    e.type = static_cast<std::uint8_t>(object.type);
    if (object.type == static_cast<int>(core::EntityType::Balloons)) {  // one balloon record carries two balloons
      e.x = w(0);
      e.y = w(1);
      e.frame = w(2) - 1;
      set_box(e, 24, 24);
      // Copied once the shared fields are set, so both balloons get the type and box.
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
