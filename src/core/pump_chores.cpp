/*
 * Keeps up to four chore and owner pairs packed at the front of a fixed array, so registering,
 * removing and running them never allocates.
 */
#include "core/pump_chores.h"

#include <array>

namespace vardoke::core {
namespace {

struct Chore {
  PumpChore chore = nullptr;
  void* owner = nullptr;
};

// Fixed places: pumps run every frame and may not allocate.
std::array<Chore, 4> chores;

}  // namespace

bool add_pump_chore(PumpChore chore, void* owner) {
  for (Chore& c : chores) {
    if (c.chore == nullptr) {
      c = {chore, owner};
      return true;
    }
  }
  return false;
}

void remove_pump_chore(PumpChore chore, void* owner) {
  for (std::size_t i = 0; i < chores.size(); ++i) {
    // Both the function and the owner must match; only the first matching pair goes, though adding
    // allows duplicates.
    if (chores[i].chore != chore || chores[i].owner != owner) continue;
    // Shifting later entries down leaves no gaps, which keeps the order they were added in and
    // lets the run stop at the first empty place.
    for (std::size_t j = i; j + 1 < chores.size(); ++j) chores[j] = chores[j + 1];
    chores.back() = {};
    return;
  }
}

void run_pump_chores() {
  for (const Chore& c : chores) {
    if (c.chore == nullptr) return;
    c.chore(c.owner);
  }
}

}  // namespace vardoke::core
