/*
 * Checks read_render_switches through a lookup built over a map, so each test picks its
 * environment variables without touching the process environment. It covers the defaults,
 * presence-only switches, case-sensitive words and numbers that fail to parse.
 */
#include "presentation/render/render_switches.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vardoke::presentation {
namespace {

// The lookup returns the map's string or nullptr when the name is absent; the pointers stay valid
// because env outlives the call.
RenderSwitches read(const std::map<std::string, std::string>& env) {
  return read_render_switches([&env](const char* name) -> const char* {
    const auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
}

TEST(RenderSwitches, DefaultsAndValues) {
  const RenderSwitches none = read({});
  // With nothing set, dirty is on and every verify switch and the forced margin are off.
  EXPECT_TRUE(none.dirty);
  EXPECT_FALSE(none.dirty_verify);
  EXPECT_FALSE(none.overlay_verify);
  EXPECT_FALSE(none.ws_force_margin_set);

  const RenderSwitches set = read({{"VARDOKE_DIRTY", "0"}, {"VARDOKE_DIRTY_VERIFY", "2"}, {"VARDOKE_DIRTY_UPLOAD", "bands"},
                                   {"VARDOKE_OVERLAY_VERIFY", ""}, {"VARDOKE_WS_FORCE_MARGIN", "40x"},
                                   {"VARDOKE_DUMP_STEADY", "/tmp/d"}});
  EXPECT_FALSE(set.dirty);
  // A number other than 0, here 2, turns dirty_verify on.
  EXPECT_TRUE(set.dirty_verify);
  EXPECT_TRUE(set.dirty_upload_bands);
  EXPECT_TRUE(set.overlay_verify);  // presence is enough
  EXPECT_TRUE(set.ws_force_margin_set);
  EXPECT_EQ("40x", set.ws_force_margin);  // parsed where it is used
  EXPECT_EQ("/tmp/d", set.dump_steady);

  EXPECT_TRUE(read({{"VARDOKE_DIRTY", "off"}}).dirty);  // not a number: the default
  // The upload word is compared case-sensitively, so "Bands" leaves the bands upload off.
  EXPECT_FALSE(read({{"VARDOKE_DIRTY_UPLOAD", "Bands"}}).dirty_upload_bands);
}

}  // namespace
}  // namespace vardoke::presentation
