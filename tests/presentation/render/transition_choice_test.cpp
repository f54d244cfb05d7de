// Which transition a screen change plays, from the state before and after the tick.
#include <gtest/gtest.h>

#include "presentation/render/transition/transition_state.h"

namespace vardoke::presentation {
namespace {

// A player position: screen, coordinates and whether inside a cave or secret area; the default is
// mid-screen on screen 3.
struct Where {
  std::int32_t screen = 3, x = 160, y = 100;
  bool cave = false, secret = false;
};

// A cave sets cave_flag to 1 and cave_index to 0; otherwise cave_index is -1.
systems::SystemsState state_at(const Where& w, std::int32_t level) {
  systems::SystemsState s;
  s.level = level;
  s.screen = w.screen;
  s.player_x = w.x;
  s.player_y = w.y;
  s.cave_flag = w.cave ? 1 : 0;
  s.cave_index = w.cave ? 0 : -1;
  s.secret_flag = w.secret ? 1 : 0;
  return s;
}

// One row: positions before and after the tick, the enhanced and no_slide switches, the level, and
// the kind, direction and panorama expected.
struct ChoiceCase {
  const char* name;
  Where before, after;
  bool enhanced;
  bool no_slide;
  std::int32_t level;
  TransitionKind kind;
  char direction;
  bool panorama;
};

constexpr auto S = TransitionKind::Slide;
constexpr auto F = TransitionKind::Fade;

class Choice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, KindDirectionAndPanorama) {
  const ChoiceCase& c = GetParam();
  // The origin comes from the state before the tick and is compared with the state after it.
  const TransitionOrigin origin = note_transition_origin(state_at(c.before, c.level));
  const TransitionChoice got = choose_screen_transition(origin, state_at(c.after, c.level), c.enhanced, c.no_slide);
  EXPECT_EQ(c.kind, got.kind);
  // The direction is checked only for slides, since fades and secret transitions give it no
  // meaning here.
  if (c.kind == S) {
    EXPECT_EQ(c.direction, got.direction);
  }
  EXPECT_EQ(c.panorama, got.panorama);
}

// Going by the rows, adjacent screens slide toward the edge left by, with a panorama only for
// horizontal moves between screens one apart; caves and no_slide fade; secret entries and exits
// get their own kinds only when enhanced; and level 7 screens 12 and 13 fade only when enhanced.
// Each row's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Table, Choice,
    ::testing::Values(
        // Walking off the right edge: the player reappears at the left, the new screen comes from the right.
        ChoiceCase{"right_edge", {3, 316, 100}, {4, 2, 100}, true, false, 1, S, kRightEdge, true},
        ChoiceCase{"left_edge", {4, 2, 100}, {3, 316, 100}, true, false, 1, S, kLeftEdge, true},
        ChoiceCase{"classic_edge", {3, 316, 100}, {4, 2, 100}, false, false, 1, S, kRightEdge, true},
        ChoiceCase{"tie_is_horizontal", {3, 200, 200}, {9, 100, 100}, true, false, 1, S, kRightEdge, false},
        ChoiceCase{"down_never_panorama", {3, 160, 190}, {4, 160, 5}, true, false, 1, S, kBottomEdge, false},
        ChoiceCase{"up", {4, 160, 5}, {3, 160, 190}, true, false, 1, S, kTopEdge, false},
        ChoiceCase{"not_neighbours", {3, 316, 100}, {5, 2, 100}, true, false, 1, S, kRightEdge, false},
        ChoiceCase{"into_cave", {3, 160, 100}, {101, 8, 139, true}, true, false, 1, F, kRightEdge, false},
        ChoiceCase{"out_of_cave", {101, 8, 139, true}, {3, 160, 100}, true, false, 1, F, kRightEdge, false},
        ChoiceCase{"cave_to_cave", {101, 300, 139, true}, {102, 8, 139, true}, true, false, 1, F, kRightEdge, false},
        ChoiceCase{"classic_cave", {3, 160, 100}, {101, 8, 139, true}, false, false, 1, F, kRightEdge, false},
        ChoiceCase{"secret_entry", {5, 60, 190}, {100, 59, 10, false, true}, true, false, 1,
                   TransitionKind::SecretEntry, kRightEdge, false},
        ChoiceCase{"secret_exit", {100, 0, 138, false, true}, {5, 100, 70}, true, false, 1,
                   TransitionKind::SecretExit, kRightEdge, false},
        ChoiceCase{"classic_secret_entry", {5, 60, 190}, {100, 59, 10, false, true}, false, false, 1, F, kRightEdge, false},
        ChoiceCase{"classic_secret_exit", {100, 0, 138, false, true}, {5, 100, 70}, false, false, 1, F, kRightEdge, false},
        ChoiceCase{"warp", {3, 316, 100}, {4, 2, 100}, true, true, 1, F, kRightEdge, false},
        ChoiceCase{"classic_warp", {3, 316, 100}, {4, 2, 100}, false, true, 1, F, kRightEdge, false},
        ChoiceCase{"level7_12_13", {12, 316, 100}, {13, 2, 100}, true, false, 7, F, kRightEdge, false},
        ChoiceCase{"level7_13_12", {13, 2, 100}, {12, 316, 100}, true, false, 7, F, kRightEdge, false},
        ChoiceCase{"level7_13_14_slides", {13, 316, 100}, {14, 2, 100}, true, false, 7, S, kRightEdge, true},
        ChoiceCase{"level7_classic_slides", {12, 316, 100}, {13, 2, 100}, false, false, 7, S, kRightEdge, true},
        ChoiceCase{"level1_12_13_slides", {12, 316, 100}, {13, 2, 100}, true, false, 1, S, kRightEdge, true}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// read copies the fields, the guard writes the given values for its lifetime and puts the copied
// ones back when it ends.
TEST(ScopedStateOverride, PutsTheTwelveFieldsBack) {
  systems::SystemsState s;
  s.player_x = 5;
  s.secret_flag = 0;
  s.club_flag = 2;
  s.energy = 7;
  const ScopedStateOverride::Fields before = ScopedStateOverride::read(s);
  {
    // Starting from the read copy means only the three edited members change under the guard.
    ScopedStateOverride::Fields values = before;
    values.player_x = 99;
    values.secret_flag = 1;
    values.club_flag = 0;
    const ScopedStateOverride guard(s, values);
    EXPECT_EQ(99, s.player_x);
    EXPECT_EQ(1, s.secret_flag);
    EXPECT_EQ(0, s.club_flag);
  }
  EXPECT_EQ(5, s.player_x);
  EXPECT_EQ(0, s.secret_flag);
  EXPECT_EQ(2, s.club_flag);
  // energy was not edited, so it keeps 7 after the guard ends.
  EXPECT_EQ(7, s.energy);
}

}  // namespace
}  // namespace vardoke::presentation
