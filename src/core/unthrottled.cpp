/*
 * Defines the one process-wide unthrottled flag, which starts off.
 */
#include "core/unthrottled.h"

namespace vardoke::core {

bool unthrottled = false;

}  // namespace vardoke::core
