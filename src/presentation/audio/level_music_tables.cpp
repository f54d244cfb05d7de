#include "presentation/audio/level_music_file.h"

namespace vardoke::presentation {
namespace {

// By internal level 1..7; the three boss levels share one song.
constexpr const char* kLevelMusic[] = {"FVL1.MDI", "ROCKY.MDI", "BOY16.MDI", "ROCKY.MDI",
                                       "FVL6.MDI", "ROCKY.MDI", "FVL8.MDI"};

}  // namespace

const char* level_music_file(int internal_level) {
  if (internal_level < 1 || internal_level > 7) return nullptr;
  return kLevelMusic[internal_level - 1];
}

}  // namespace vardoke::presentation
