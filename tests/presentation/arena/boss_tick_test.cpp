// The arena assets of the synthetic game and the boss tick's hooks, sounds, recording, bookkeeping and
// test switches.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "formats/pc1.h"
#include "support/cur_writer.h"
#include "support/synthetic_boss_assets.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"
#include "core/game_rng.h"
#include "presentation/arena/boss_tick.h"
#include "presentation/level/input_recorder.h"
#include "presentation/level/trace_line.h"
#include "systems/arena_tables.h"

namespace vardoke::presentation {
namespace {

// Opens every archive in folder and loads that level's arena assets into out, returning the
// loader's report unchanged.
LevelLoadReport load(const std::filesystem::path& folder, std::int32_t level, BossAssets& out) {
  return load_boss_assets(formats::open_archive_set(folder), level, out);
}

// The arena is 320 RGBA pixels wide, so pixel (300, 3) starts at byte (3 * 320 + 300) * 4 = 5040.
const std::uint8_t* pixel(const std::vector<std::uint8_t>& rgba, int x, int y) {
  return &rgba[(static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x)) * 4];
}

// Each arena level 2, 4 and 6 gets full-size pictures and non-empty sheets, and palette entry 5 is
// replaced by the patched colour on levels 2 and 4 only.
TEST(BossAssets, LoadTheLevelsSheetsAndPatchEntry5OnLevels2And4) {
  for (const std::int32_t level : {2, 4, 6}) {
    const BossAssets a = testkit::synthetic_boss_assets(level);
    EXPECT_EQ(kArenaRgbaBytes, a.arena_picture.size());
    // The working frame starts as an exact copy of the unpainted picture.
    EXPECT_EQ(a.arena_picture, a.arena_frame);
    EXPECT_FALSE(a.boss_sheet.empty());
    EXPECT_FALSE(a.font.empty());
    EXPECT_FALSE(a.player_sheet.empty());
    EXPECT_FALSE(a.player_palette.empty());
    // Level 2 alone carries its element sheet, and level 6 alone fills the fourth giant sheet.
    EXPECT_EQ(level == 2, !a.l2_elements.empty()) << level;
    EXPECT_EQ(level == 6, !a.giant_sheets[3].empty()) << level;
    const formats::Rgb five = a.arena_palette.at(5);
    if (level == 6) {
      EXPECT_EQ((formats::Rgb{194, 130, 97}), five);  // the file's own colour
    } else {
      EXPECT_EQ(kArenaPatchedColour5, five);
    }
    // The health bar: lit columns 272..317 of rows 0..5, green above red and blue.
    for (const int x : {272, 317}) {
      const std::uint8_t* px = pixel(a.arena_picture, x, 3);
      EXPECT_GT(px[1], 60);
      EXPECT_GT(px[1], px[0]);
      EXPECT_GT(px[1], px[2]);
      EXPECT_EQ(255, px[3]);
    }
  }
}

TEST(BossAssets, MissingMembersFailOrLeaveSheetsEmpty) {
  testkit::TempDir dir;
  // A game folder written without the three named members.
  const auto without_sheet = testkit::write_synthetic_game(dir.path() / "a", {}, {"L6SPR.MAT", "ELEML2.MAT", "FOND1.PC1"});
  BossAssets assets;
  // On level 6 the missing L6SPR.MAT is fatal, and the message names the folder and the member.
  const LevelLoadReport no_sheet = load(without_sheet, 6, assets);
  EXPECT_EQ(LevelLoadFailure::MissingMember, no_sheet.failure);
  EXPECT_EQ("L6SPR.MAT", no_sheet.member);
  EXPECT_EQ("vardoke: " + without_sheet.string() + ": L6SPR.MAT: not in any of the game's archives\n",
            describe_arena_load_failure(no_sheet));
  // The same folder, loaded again into the same assets, passes for level 2: its two missing extras
  // only leave their parts empty.
  const LevelLoadReport without_extras = load(without_sheet, 2, assets);
  ASSERT_TRUE(without_extras);
  EXPECT_TRUE(assets.l2_elements.empty());
  EXPECT_TRUE(assets.player_palette.empty());
  // The arena plays on without them and names each.
  EXPECT_EQ((std::vector<std::string>{"FOND1.PC1", "ELEML2.MAT"}), without_extras.absent);
  EXPECT_EQ("vardoke: " + without_sheet.string() +
                ": FOND1.PC1: not in any of the game's archives; level 2 is drawn without it\n"
                "vardoke: " + without_sheet.string() +
                ": ELEML2.MAT: not in any of the game's archives; level 2 is drawn without it\n",
            describe_absent_members(without_extras, without_sheet, 2));
  // Each of these members is required for level 4: a folder missing just that one fails, names it
  // and leaves arena_picture empty.
  for (const char* member : {"RING.PC1", "CHARSET1.MAT"}) {
    const auto folder = testkit::write_synthetic_game(dir.path() / member, {}, {member});
    BossAssets none;
    const LevelLoadReport report = load(folder, 4, none);
    EXPECT_EQ(LevelLoadFailure::MissingMember, report.failure) << member;
    EXPECT_EQ(member, report.member);
    EXPECT_TRUE(none.arena_picture.empty()) << member;
  }
}

// The arena's sheets are bounded as a level's are: a boss sheet of 64 screen-sized sprites is the most
// the synthetic arena holds. With one more, the small sheet read after it takes the sheets past the
// budget, and with a hundred the boss sheet itself: either way the boss sheet, the largest, is the
// damaged member said in one line. The player's sheet is level 1's and not counted here.
TEST(BossAssets, SheetsPastTheSpriteBudgetAreADamagedMember) {
  // arena_sprites is the sprite count of the arena's sheet, and large_player_sheet enlarges the
  // player's sheet instead.
  struct Case {
    int arena_sprites;
    bool large_player_sheet;
    const char* refused;  // the member named, or null when the arena loads
  };
  // 64 sprites load, 65 and 100 are both refused as L2SPR.MAT, and an enlarged player sheet alone
  // still loads.
  for (const Case c : {Case{64, false, nullptr}, Case{65, false, "L2SPR.MAT"}, Case{100, false, "L2SPR.MAT"},
                       Case{0, true, nullptr}}) {
    const std::string name = std::to_string(c.arena_sprites) + (c.large_player_sheet ? "_player" : "");
    testkit::TempDir dir;
    testkit::SyntheticGameOptions options;
    options.large_arena_sprites = c.arena_sprites;
    options.large_sprites = c.large_player_sheet;
    const auto folder = testkit::write_synthetic_game(dir.path() / name, options);
    BossAssets assets;
    const LevelLoadReport report = load(folder, 2, assets);
    // The report converts to true exactly when the arena loaded.
    EXPECT_EQ(c.refused == nullptr, static_cast<bool>(report)) << name;
    if (c.refused == nullptr) continue;
    EXPECT_EQ(LevelLoadFailure::DamagedMember, report.failure) << name;
    EXPECT_EQ(c.refused, report.member) << name;
    // report.file names the archive the member came from, and it leads the one-line message.
    EXPECT_FALSE(report.file.empty()) << name;
    EXPECT_EQ("vardoke: " + report.file.string() + ": " + c.refused + ": sprite sheets too large for an arena\n",
              describe_arena_load_failure(report))
        << name;
    // The other arenas do not hold that sheet.
    BossAssets other;
    // The same folder still loads level 4, which does not read the oversized L2SPR.MAT.
    EXPECT_TRUE(load(folder, 4, other)) << name;
  }
}

TEST(BossAssets, AMalformedArenaPictureIsReportedByName) {
  testkit::TempDir dir;
  const auto folder = testkit::write_synthetic_game(dir.path() / "game", {}, {"RING.PC1"});
  // RING.PC1 is replaced by a six-byte member, far too short to be a picture, in an archive
  // written over FILESB.VGA.
  const std::vector<std::uint8_t> archive = testkit::write_cur_archive({{"RING.PC1", {'F', 'O', 'R', 'M', 0, 0}, std::nullopt}});
  std::ofstream(folder / "FILESB.VGA", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
  BossAssets assets;
  const LevelLoadReport report = load(folder, 2, assets);
  EXPECT_EQ(LevelLoadFailure::DamagedMember, report.failure);
  EXPECT_EQ("RING.PC1", report.member);
  // The message names that archive path and the member, then carries the loader's own detail text
  // unchanged.
  EXPECT_EQ("vardoke: " + (folder / "FILESB.VGA").string() + ": RING.PC1: " + report.detail + "\n",
            describe_arena_load_failure(report));
}

// Columns outside 0..319 are ignored; a column inside is painted black and opaque on rows 0 to 5
// only, so rows 6 and 7 keep the fill value 200.
TEST(BossAssets, DarkenColumnPaintsSixRowsInsideTheArenaAndResetFramePaintsThemAgain) {
  BossAssets assets;
  assets.arena_picture.assign(kArenaRgbaBytes, 200);
  assets.arena_frame = assets.arena_picture;
  for (const std::int32_t column : {320, -1}) assets.darken_column(column);
  EXPECT_EQ(assets.arena_picture, assets.arena_frame);
  assets.darken_column(300);
  for (int row = 0; row < 8; ++row) {
    EXPECT_EQ(row < 6 ? 0 : 200, pixel(assets.arena_frame, 300, row)[0]) << row;
    EXPECT_EQ(row < 6 ? 255 : 200, pixel(assets.arena_frame, 300, row)[3]) << row;
  }
  // reset_frame restores the picture and then repaints the columns it is given: none gives the
  // plain picture, and {300, 320} gives back the darkened frame because 320 is ignored.
  // frame_version must rise.
  const std::vector<std::uint8_t> dark = assets.arena_frame;
  const std::uint32_t version = assets.frame_version;
  assets.reset_frame({});
  EXPECT_EQ(assets.arena_picture, assets.arena_frame);
  assets.reset_frame({300, 320});
  EXPECT_EQ(dark, assets.arena_frame);
  EXPECT_GT(assets.frame_version, version);
}

// Player set down on the floor at x 110 with no drop left. The first tick plays the launch sound,
// the hit_event set by hand plays the hit sound, and the third tick shows neither repeats. Without
// a hook nothing plays, but both flags are still cleared.
TEST(BossTick, PlaysTheHitAndLaunchOnceAndClearsThemWithoutAHook) {
  BossAssets assets = testkit::synthetic_boss_assets(6);
  for (const bool with_hook : {true, false}) {
    systems::BossFight fight = systems::make_boss_fight(6, 3, 0);
    fight.player.x = 110;
    fight.player.y = systems::kArenaFloorY;
    fight.player.drop_ticks = 0;
    std::vector<std::string> played;
    BossTickHooks hooks;
    if (with_hook) hooks.play_sfx = [&](const char* sound) { played.emplace_back(sound); };
    BossTick tick;
    step_boss_tick(tick, fight, assets, hooks);  // onto the launch pad: the launch sound
    fight.l6.hit_event = true;
    step_boss_tick(tick, fight, assets, hooks);
    step_boss_tick(tick, fight, assets, hooks);
    EXPECT_FALSE(fight.player.launch_sound);
    EXPECT_FALSE(fight.l6.hit_event);
    EXPECT_EQ(with_hook ? (std::vector<std::string>{"SFX_JUMP_APEX", "SFX_HIT"}) : std::vector<std::string>{}, played);
  }
}

TEST(BossTick, ReplayGivesNoInputOnFrameZeroThenItsHeldStateAndRecordsFromFrameOne) {
  ReplayInputs replay;
  ASSERT_TRUE(load_replay_text(replay, "{\"time_ms\":0,\"key\":\"right\",\"action\":\"press\"}\n"
                                       "{\"time_ms\":110,\"key\":\"up\",\"action\":\"press\"}\n"));
  // Frame 0 gives no input even though a press is at time 0. From frame 1 the held keys show: the
  // second field is set for right, and the third also for up once the 110 ms press is reached.
  EXPECT_EQ(systems::BossInputs{}, replay_boss_input(replay, 0));
  EXPECT_EQ((systems::BossInputs{false, true, false, false}), replay_boss_input(replay, 1));
  EXPECT_EQ((systems::BossInputs{false, true, true, false}), replay_boss_input(replay, 2));

  BossAssets assets = testkit::synthetic_boss_assets(2);
  systems::BossFight fight = systems::make_boss_fight(2, 3, 0);
  BossTick tick;
  tick.replay = &replay;
  std::vector<std::int32_t> recorded;
  int presented = 0;
  BossTickHooks hooks;
  hooks.record = [&](std::int32_t frame, const systems::BossInputs&) { recorded.push_back(frame); };
  hooks.present = [&]() { ++presented; };
  while (tick.running) step_boss_tick(tick, fight, assets, hooks);
  EXPECT_TRUE(tick.to_title);
  EXPECT_EQ(22, tick.frame);  // the tick with counter 21 (> 2 + 18) still runs
  EXPECT_EQ(22, presented);
  // Every tick is presented, but frame 0 is never recorded, so 22 ticks give 21 records starting
  // at frame 1.
  EXPECT_EQ(21u, recorded.size());
  EXPECT_EQ(1, recorded.front());
}

// A fight recorded with the input recorder replays tick for tick.
TEST(BossTick, ARecordedFightReplaysTheSame) {
  testkit::TempDir dir;
  const auto path = dir.path() / "fight.jsonl";
  std::string live_trace;
  {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    ASSERT_NE(nullptr, file);
    InputRecorder recorder(file);
    BossAssets assets = testkit::synthetic_boss_assets(2);
    // Both runs start from a reset game RNG and a fresh fight, so only the inputs could make them
    // differ.
    core::reset_game_rng();
    systems::BossFight fight = systems::make_boss_fight(2, 3, 0);
    BossTick tick;
    // play_frames is the same 200 in both runs.
    tick.play_frames = 200;
    BossTickHooks hooks;
    // Live inputs depend only on the frame number, so they are deterministic, and they mix presses
    // and releases of all four fields.
    hooks.live_input = [&tick] {
      return systems::BossInputs{tick.frame % 50 > 40, tick.frame % 50 < 12, tick.frame % 37 == 3, tick.frame % 7 < 2};
    };
    hooks.record = [&](std::int32_t frame, const systems::BossInputs& in) {
      // Each tick's inputs go through the recorder with its frame number, which is the file
      // replayed below.
      recorder.record(static_cast<std::uint32_t>(frame), boss_input_to_record(in));
    };
    hooks.present = [&] { live_trace += format_boss_trace_line(tick.frame, fight); };
    while (tick.running) step_boss_tick(tick, fight, assets, hooks);
    std::fclose(file);
  }
  ReplayInputs replay;
  ASSERT_TRUE(load_replay_inputs(replay, path.string()));
  BossAssets assets = testkit::synthetic_boss_assets(2);
  core::reset_game_rng();
  systems::BossFight fight = systems::make_boss_fight(2, 3, 0);
  BossTick tick;
  tick.replay = &replay;
  tick.play_frames = 200;
  std::string replayed_trace;
  BossTickHooks hooks;
  // The replay run has no live_input and no record hook: its inputs come only from the recorded
  // file.
  hooks.present = [&] { replayed_trace += format_boss_trace_line(tick.frame, fight); };
  while (tick.running) step_boss_tick(tick, fight, assets, hooks);
  EXPECT_EQ(live_trace, replayed_trace);
}

// Player at x 120 on the floor and boss at x 194, with only the fourth input held. One tick
// darkens columns 316 and 317 in both modes. Classic output also paints them into arena_frame
// (green 0 on row 0), while HD leaves the frame equal to the picture. Column 315 stays untouched
// either way.
TEST(BossTick, ClassicOutputPaintsTheDarkColumnsHdOnlyRecordsThem) {
  for (const bool classic : {true, false}) {
    BossAssets assets = testkit::synthetic_boss_assets(4);
    systems::BossFight fight = systems::make_boss_fight(4, 3, 0);
    fight.player = systems::make_arena_player(4, 3, 0);
    fight.player.x = 120;
    fight.player.y = systems::kArenaFloorY;
    fight.player.drop_ticks = 0;
    fight.l4.x = 194;
    BossTick tick;
    tick.classic = classic;
    BossTickHooks hooks;
    hooks.live_input = [] { return systems::BossInputs{false, false, false, true}; };
    step_boss_tick(tick, fight, assets, hooks);
    EXPECT_EQ((std::vector<std::int32_t>{316, 317}), fight.dark_columns);
    EXPECT_EQ(classic ? 0 : pixel(assets.arena_picture, 316, 0)[1], pixel(assets.arena_frame, 316, 0)[1]);
    EXPECT_EQ(pixel(assets.arena_picture, 315, 0)[1], pixel(assets.arena_frame, 315, 0)[1]);
  }
}

TEST(BossTick, SwitchesAndTheFrameLimitEndTheFight) {
  struct Case {
    std::int32_t level;
    BossSwitches switches;
    std::int32_t play_frames;
    bool won;
    std::int32_t frames;
  };
  // The first two rows win on frame 1 through the first switch value (0 on level 6, 1 on level 2).
  // The third ends at the 7-frame limit without a win. The fourth wins through the second switch,
  // and its frame count is not checked, marked by -1.
  const Case cases[] = {
      {6, {0, kNeverFrame, false}, 0, true, 1},
      {2, {1, kNeverFrame, false}, 0, true, 1},
      {6, {kNeverFrame, kNeverFrame, false}, 7, false, 7},
      {4, {kNeverFrame, 1, false}, 0, true, -1},  // the ride-off runs to its end
  };
  for (const Case& c : cases) {
    BossAssets assets = testkit::synthetic_boss_assets(c.level);
    systems::BossFight fight = systems::make_boss_fight(c.level, 3, 0);
    BossTick tick;
    tick.switches = c.switches;
    tick.play_frames = c.play_frames;
    while (tick.running && tick.frame < 2000) step_boss_tick(tick, fight, assets);
    EXPECT_EQ(c.won, tick.won) << c.level;
    if (c.frames >= 0) {
      EXPECT_EQ(c.frames, tick.frame) << c.level;
    }
    if (c.level == 4) {
      // On level 4 the win also means the ride-off reached its final phase.
      EXPECT_EQ(systems::kL4Done, fight.l4.victory);
    }
  }
}

}  // namespace
}  // namespace vardoke::presentation
