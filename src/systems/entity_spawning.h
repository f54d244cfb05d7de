#pragma once
// Turns one object list of the executable (a screen, a cave or a secret area) into its entities.
#include <cstdint>
#include <vector>

#include "core/entity.h"
#include "prepare/exe_tables.h"
#include "prepare/monster_tables.h"

namespace vardoke::systems {

// The entities of an object list, in record order (a balloon record gives two). `cave_index` is the
// list's cave number for cave lists and -1 otherwise. Draws from the game's random generator in list
// order, so the spawn order fixes the random sequence.
std::vector<core::Entity> build_screen_entities(const std::vector<prepare::ExeObject>& objects,
                                                const prepare::MonsterTables& monsters, std::int32_t cave_index);

}  // namespace vardoke::systems
