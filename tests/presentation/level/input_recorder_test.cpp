/*
 * Checks that InputRecorder writes one JSON line per key change, that it does nothing without a
 * file, and that its output replays tick for tick through the replay loader. Also checks that
 * entity_checksum depends on entity fields and on their order. The Recording helper owns a
 * temporary file for the recorder and closes it before reading it back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "support/temp_dir.h"
#include "presentation/level/entity_checksum.h"
#include "presentation/level/input_recorder.h"
#include "presentation/level/replay_inputs.h"

namespace vardoke::presentation {
namespace {

using systems::TickInput;

struct Recording {
  testkit::TempDir dir;
  std::filesystem::path path = dir.path() / "inputs.jsonl";
  // fclose is the deleter, so resetting the pointer in close() flushes the recorder's writes
  // before the text is read.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{std::fopen(path.string().c_str(), "wb"), &std::fclose};
  // Members are initialised in declaration order, so the file is open before the recorder takes
  // its pointer.
  InputRecorder recorder{file.get()};

  std::string close() {
    file.reset();
    return testkit::read_text_file(path);
  }
};

TEST(InputRecorder, FirstTickWritesTheHeldKeysThenOnlyChanges) {
  Recording r;
  // On the first tick every held key is written as a press, at 55 ms per tick: tick 1 gives
  // time_ms 55, and tick 3 gives 165.
  r.recorder.record(1, TickInput{.right = true, .attack = true});
  // The input matches tick 1, so nothing is written.
  r.recorder.record(2, TickInput{.right = true, .attack = true});
  // Pressing left and releasing right give one line each. Attack, still held, gives none, and the
  // expected text has no line for jump.
  r.recorder.record(3, TickInput{.left = true, .right = false, .attack = true, .jump = true});
  EXPECT_EQ(r.close(),
            "{\"time_ms\":55,\"key\":\"right\",\"action\":\"press\"}\n"
            "{\"time_ms\":55,\"key\":\"attack\",\"action\":\"press\"}\n"
            "{\"time_ms\":165,\"key\":\"left\",\"action\":\"press\"}\n"
            "{\"time_ms\":165,\"key\":\"right\",\"action\":\"release\"}\n");
}

TEST(InputRecorder, WithoutAFileNothingHappens) {
  InputRecorder recorder;
  recorder.record(1, TickInput{.left = true});
  EXPECT_EQ(recorder.file(), nullptr);
}

// What the runner records under tick + 1, the replay gives back when sampled at that tick.
TEST(InputRecorder, ARecordingReplaysTickForTick) {
  Recording r;
  std::vector<TickInput> played;
  for (std::uint32_t tick = 0; tick < 40; ++tick) {
    // Conditions with different periods mix presses and releases across the 40 ticks.
    TickInput in{.left = tick % 7 < 3, .right = tick % 5 == 1, .up = tick > 20, .down = tick % 11 == 0,
                 .attack = tick % 3 == 0};
    played.push_back(in);
    r.recorder.record(tick + 1, in);
  }
  ReplayInputs replay;
  ASSERT_TRUE(load_replay_text(replay, r.close()));
  for (std::int32_t tick = 0; tick < 40; ++tick) {
    bool running = true;
    const auto got = sample_replay_input(replay, tick, running);
    ASSERT_TRUE(got.has_value());
    const TickInput& want = played[static_cast<std::size_t>(tick)];
    EXPECT_EQ(std::tuple(want.left, want.right, want.up, want.down, want.attack),
              std::tuple(got->left, got->right, got->up, got->down, got->attack))
        << "tick " << tick;
  }
}

TEST(EntityChecksum, FoldsWholeWords) {
  // An empty list yields a fixed starting value.
  EXPECT_EQ(2166136261u, entity_checksum({}));
  core::Entity zero;
  zero.active = 0;
  EXPECT_EQ(1177189415u, entity_checksum({zero}));
  core::Entity one;
  one.type = 1;
  one.x = 2;
  one.y = 3;
  one.active = 1;
  EXPECT_EQ(3269051848u, entity_checksum({one}));
  // Swapping two entities changes the result, so the checksum depends on their order.
  EXPECT_NE(entity_checksum({one, zero}), entity_checksum({zero, one}));
}

}  // namespace
}  // namespace vardoke::presentation
