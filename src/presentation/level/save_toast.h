#pragma once
// The short notice after a save from the pause menu; held with the loaded level.
#include <cstdint>

namespace vardoke::presentation {

// The notice shows for this long after a save.
inline constexpr std::uint32_t kSaveToastMs = 1500;

struct SaveToast {
  bool active = false;
  bool ok = false;             // the save succeeded
  std::int32_t until_ms = 0;   // tick count at which the notice ends
};

}  // namespace vardoke::presentation
