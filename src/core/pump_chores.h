#pragma once
// Work the main thread owes between frames to objects whose own threads may not do it: a lost audio
// device is noticed on SDL's audio thread, where closing it would wait on itself, and only the main
// thread may open the next one; a SoundFont loaded on a thread of its own is taken up there too, so a
// song asked for meanwhile starts once it is ready. Every event pump runs the chores, so they are done
// within a frame on any screen, whatever that screen is waiting for. Main thread only; a few chores
// at most.
namespace vardoke::core {

using PumpChore = void (*)(void* owner);

// Registers `chore` for `owner` until it is removed; false when every place is taken.
[[nodiscard]] bool add_pump_chore(PumpChore chore, void* owner);
void remove_pump_chore(PumpChore chore, void* owner);
// Runs the registered chores, in the order they were added.
void run_pump_chores();

}  // namespace vardoke::core
