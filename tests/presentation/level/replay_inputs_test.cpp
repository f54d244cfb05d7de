/*
 * Checks how replay text turns into per-tick input. The text holds one JSON object per line.
 * json_field pulls out a field's raw value. load_replay_text keeps the lines that have a time, a
 * key and an action, and files each one under the tick time_ms / 55. input_at gives the keys held
 * at any tick, carrying presses forward until a release. sample_replay_input feeds a runner from
 * this and clears its running flag once the replay has played out.
 */
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "presentation/level/replay_inputs.h"

namespace vardoke::presentation {
namespace {

// The time goes in bare and the key and action in quotes. The trailing newline lets several events
// be joined into one text.
std::string event(const char* time, const char* key, const char* action) {
  return std::string("{\"time_ms\":") + time + ",\"key\":\"" + key + "\",\"action\":\"" + action + "\"}\n";
}

TEST(JsonField, ValuesQuotedOrBare) {
  const std::string line = "{\"time_ms\": 110 ,\"key\":\"left\",\"action\":press}";
  // A bare value runs up to the next comma or closing brace, so the blank before the comma stays
  // in "110 ". A key with nothing after it, or no key at all, gives an empty string. A quoted
  // value loses its quotes, and braces around the line are not required.
  EXPECT_EQ("110 ", json_field(line, "time_ms"));
  EXPECT_EQ("left", json_field(line, "key"));
  EXPECT_EQ("press", json_field(line, "action"));
  EXPECT_EQ("", json_field(line, "missing"));
  EXPECT_EQ("", json_field("{\"key\"", "key"));
  EXPECT_EQ("x", json_field("\"key\":x", "key"));
}

// Times are divided down to whole ticks: 110 / 55 is tick 2 and 109 / 55 is tick 1. Lines need not
// be sorted by time. last_tick is the largest tick seen, so it is 2 here even though the later
// line is earlier.
TEST(ReplayInputs, TimesBecomeTicksOf55Ms) {
  ReplayInputs r;
  ASSERT_TRUE(load_replay_text(r, event("110", "left", "press") + event("109", "right", "press")));
  EXPECT_EQ(2, r.last_tick);
  EXPECT_FALSE(r.input_at(0).right);
  EXPECT_TRUE(r.input_at(1).right);
  EXPECT_FALSE(r.input_at(1).left);
  EXPECT_TRUE(r.input_at(2).left);
}

TEST(ReplayInputs, LinesThatAreSkipped) {
  struct Row { std::string line; bool kept; };
  const Row rows[] = {
      {"{\"action\":\"press\",\"key\":\"up\",\"time_ms\":55,\"extra\":1}", true},  // any order, extra fields
      {"{\"time_ms\":55 ,\"key\":\"up\",\"action\":\"press\"}", true},               // blanks after the number
      {"{\"time_ms\":\" -54\",\"key\":\"up\",\"action\":\"press\"}", true},          // quoted, sign: tick 0
      {"{\"time_ms\":55x,\"key\":\"up\",\"action\":\"press\"}", false},
      {"{\"time_ms\":,\"key\":\"up\",\"action\":\"press\"}", false},
      {"{\"time_ms\":-,\"key\":\"up\",\"action\":\"press\"}", false},
      {"{\"time_ms\":2147483648,\"key\":\"up\",\"action\":\"press\"}", false},
      {"{\"time_ms\":99999999999999999999,\"key\":\"up\",\"action\":\"press\"}", false},
      {"{\"time_ms\":55,\"action\":\"press\"}", false},
      {"{\"time_ms\":55,\"key\":\"up\"}", false},
      {"{\"frame\":0,\"screen\":0}", false},
      {"", false},
  };
  // A fresh ReplayInputs for each row, so a kept line in one row cannot make a later row's text
  // look accepted.
  for (const Row& row : rows) {
    ReplayInputs r;
    EXPECT_EQ(row.kept, load_replay_text(r, row.line)) << row.line;
  }
  ReplayInputs r;
  // 2147483647, the largest 32-bit value, is the largest time accepted; the row above shows
  // 2147483648 is dropped. It lands on tick 39045157.
  ASSERT_TRUE(load_replay_text(r, "{\"time_ms\":2147483647,\"key\":\"up\",\"action\":\"press\"}"));
  EXPECT_EQ(2147483647 / 55, r.last_tick);
}

// Actions and keys are compared exactly, case included. Several events may share a tick and are
// kept in their text order.
TEST(ReplayInputs, ActionsKeysAndOrder) {
  ReplayInputs r;
  ASSERT_TRUE(load_replay_text(r, event("0", "attack", "press") + event("55", "attack", "Press") +
                                      event("110", "down", "press") + event("110", "down", "release") +
                                      event("165", "jump", "press") + event("165", "Left", "press")));
  EXPECT_TRUE(r.input_at(0).attack);
  EXPECT_FALSE(r.input_at(1).attack);  // "Press" counts as a release
  EXPECT_FALSE(r.input_at(2).down);    // the last event of a tick wins
  const systems::TickInput in = r.input_at(3);
  EXPECT_FALSE(in.jump);               // unknown keys are kept but ignored
  EXPECT_FALSE(in.left);
  EXPECT_EQ(2u, r.events.at(3).size());
}

// A missing file and a file with no input events both give false.
TEST(ReplayInputs, FileWithoutEvents) {
  testkit::TempDir dir;
  ReplayInputs r;
  EXPECT_FALSE(load_replay_inputs(r, (dir.path() / "none.jsonl").string()));
  EXPECT_FALSE(load_replay_inputs(r, dir.write("trace.jsonl", "{\"frame\":0,\"screen\":0}\n").string()));
  EXPECT_TRUE(load_replay_inputs(r, dir.write("r.jsonl", event("55", "right", "press")).string()));
  EXPECT_TRUE(r.input_at(1).right);
}
// A second load adds to the events of the first. The press at -110 ms lands on tick -2, and
// nothing before that tick is held. The release at 220 ms is tick 4. A key still held after the
// last event stays held at any later tick.
TEST(ReplayInputs, TextsAddUpAndEarlyTimesHoldFromTheStart) {
  ReplayInputs r;
  ASSERT_TRUE(load_replay_text(r, event("-110", "down", "press") + event("165", "left", "press")));
  ASSERT_TRUE(load_replay_text(r, event("110", "left", "press") + event("220", "down", "release")));
  EXPECT_FALSE(r.input_at(-3).down);
  EXPECT_TRUE(r.input_at(-2).down);
  EXPECT_TRUE(r.input_at(0).down);
  EXPECT_TRUE(r.input_at(2).left);  // the second text's press comes before the first's
  EXPECT_TRUE(r.input_at(3).down);
  EXPECT_FALSE(r.input_at(4).down);
  EXPECT_TRUE(r.input_at(1000).left);
}

// An empty replay gives no input and leaves the running flag as it was. Once a replay has events,
// each runner tick is answered with a sample.
TEST(SampleReplayInput, SamplesTheNextTickAndRunsOut) {
  ReplayInputs empty;
  bool running = true;
  EXPECT_FALSE(sample_replay_input(empty, 0, running));
  EXPECT_TRUE(running);

  ReplayInputs r;
  ASSERT_TRUE(load_replay_text(r, event("55", "right", "press") + event("5500", "right", "release")));
  auto in = sample_replay_input(r, 0, running);
  ASSERT_TRUE(in);
  EXPECT_TRUE(in->right);  // runner tick 0 reads replay tick 1
  in = sample_replay_input(r, 118, running);
  EXPECT_TRUE(running);
  in = sample_replay_input(r, 119, running);
  EXPECT_FALSE(running);  // 18 ticks after the last event, tick 100
  ASSERT_TRUE(in);
  EXPECT_FALSE(in->right);
}

}  // namespace
}  // namespace vardoke::presentation
