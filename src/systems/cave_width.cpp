/*
 * Reads a cave's width from the installed table; indices outside 0..52 give 0.
 */
#include "systems/cave_width.h"

#include "prepare/exe_install.h"

namespace vardoke::systems {

std::int32_t cave_width(std::int32_t cave_index) {
  if (!is_cave_number(cave_index)) return 0;
  return prepare::cave_widths[static_cast<std::size_t>(cave_index)];
}

}  // namespace vardoke::systems
