/*
 * Loads the synthetic game's boss assets once per level slot and keeps them in static storage for
 * the rest of the test program, returning them by reference.
 */
#include "support/synthetic_boss_assets.h"

#include <gtest/gtest.h>

#include <array>
#include <mutex>

#include "formats/archive_set.h"
#include "support/synthetic_game.h"

namespace vardoke::testkit {

const presentation::BossAssets& synthetic_boss_assets(std::int32_t level) {
  static std::array<presentation::BossAssets, 7> loaded;
  static std::array<std::once_flag, 7> once;
  // Levels outside 0..6 fall back to slot 0. Each slot has its own once_flag, so concurrent first
  // calls load a level once.
  const auto index = static_cast<std::size_t>(level >= 0 && level < 7 ? level : 0);
  std::call_once(once[index], [&] {
    EXPECT_TRUE(presentation::load_boss_assets(formats::open_archive_set(shared_synthetic_game()), level, loaded[index]))
        << "boss level " << level;
  });
  return loaded[index];
}

}  // namespace vardoke::testkit
