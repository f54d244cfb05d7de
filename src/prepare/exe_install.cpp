#include "prepare/exe_install.h"

#include <algorithm>

#include "prepare/exe_layout_tables.h"
#include "prepare/exe_tables.h"
#include "prepare/exe_words.h"
#include "prepare/sfx_catalog.h"

namespace vardoke::prepare {

std::array<std::int32_t, kCaveWidthSlots> cave_widths{};

void install_exe_tables(const ExeImage& exe) {
  const auto widths = read_cave_widths(exe);
  // Every cave of the game is wider than the screen's play area; an executable whose widths are all
  // zero (a body of zeros, a file of another program) would make every cave empty.
  // Caves 22 to 25 have the default width without a word of their own.
  bool any_width = false;
  for (int cave = 0; cave < kCaveCount; ++cave) {
    if ((cave < 22 || cave > 25) && widths[static_cast<std::size_t>(cave)] != 0) any_width = true;
  }
  if (!any_width) throw ExeTableError(kExeBlankCaveWidths);
  const ExeWords words(exe);
  std::array<std::int32_t, kSecretFoodScoreCount> scores{};
  for (int i = 0; i < kSecretFoodScoreCount; ++i) scores[static_cast<std::size_t>(i)] = words.u16(kSecretFoodScores + 2 * i);

  std::copy(widths.begin(), widths.end(), cave_widths.begin());
  std::copy(scores.begin(), scores.end(), cave_widths.begin() + kSecretFoodScoreSlot);

  build_sfx_catalog(read_sfx_instruments(exe));
}

}  // namespace vardoke::prepare
