// The one in-place rebuild: what goes and comes back in which order, the surface made for the new
// mode, the bindings told what runs, a failed apply, and an HD profile not yet chosen.
#include "presentation/menu/level_display.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../display/sdl_fixture.h"
#include "presentation/display/window.h"
#include "presentation/menu/settings_rebuild.h"
#include "presentation/menu/staging_bindings.h"

namespace vardoke::presentation {
namespace {

class LevelDisplayTest : public testing::SdlWindow {
 protected:
  void SetUp() override {
    SdlWindow::SetUp();
    options.enhanced = false;
    options.hd_profile = "xbrz";
    options.render_scale = 2;
    handles = {window, renderer};
    pipeline.display = &handles;
    // As the session applies: the options take the settings.
    pipeline.apply_settings = [this](const DisplaySettings& s, const std::optional<std::string>& aspect) {
      applied.push_back(s);
      if (!apply_works) return false;
      options.enhanced = s.enhanced;
      options.hd_profile = s.hd_profile;
      options.render_scale = s.render_scale;
      options.music_device = s.music_device;
      options.sfx_backend = s.sfx_backend;
      if (aspect) options.aspect = *aspect;
      return true;
    };
    bindings.load(nullptr, nullptr, nullptr, options);
  }
  // A display whose owner logs what it releases and makes, and checks it has the surface it expects.
  void watch(LevelDisplay& display) {
    display.bindings = &bindings;
    display.release_drawing = [this, &display] {
      calls.push_back(display.surface != nullptr ? "release on the old surface" : "release");
    };
    display.make_drawing = [this, &display] {
      calls.push_back(display.surface != nullptr ? "make on the new surface" : "make");
    };
  }
  LevelDisplay::Reload reload() {
    return [this](bool hd_text) {
      calls.push_back(std::string("reload ") + (hd_text ? "hd text" : "sprite text"));
      return reload_works;
    };
  }

  GameOptions options;
  DisplayHandles handles;
  Pipeline pipeline;
  StagingBindings bindings;
  std::vector<DisplaySettings> applied;
  std::vector<std::string> calls;
  bool apply_works = true;
  bool reload_works = true;
};

TEST_F(LevelDisplayTest, ARebuildMakesTheSurfaceForTheNewModeBetweenReleaseAndMake) {
  LevelDisplay display(pipeline, options);
  watch(display);
  display.recreate_surface();
  ASSERT_NE(nullptr, display.surface);
  EXPECT_FALSE(display.surface->hd);
  EXPECT_EQ(1, display.surface->scale);

  const DisplaySettings hd{true, "xbrz", 3, options.music_device, options.sfx_backend};
  EXPECT_EQ(1, display.rebuild(hd, std::nullopt, reload()));
  ASSERT_EQ(1u, applied.size());
  ASSERT_NE(nullptr, display.surface);
  EXPECT_TRUE(display.surface->hd);
  EXPECT_EQ(3, display.surface->scale);
  EXPECT_EQ("xbrz", display.surface->hd_profile);
  EXPECT_EQ(display.surface->window, window);
  // The reload learns whether the new surface draws HD text.
  const std::string text = display.surface->text_loaded() ? "reload hd text" : "reload sprite text";
  EXPECT_EQ(calls, (std::vector<std::string>{"release on the old surface", text, "make on the new surface"}));
  EXPECT_TRUE(bindings.running.enhanced);  // the bindings know what runs now
  EXPECT_EQ(3, bindings.running.render_scale);

  // Another sound card: the same rebuild, and the audio counted as reopened.
  calls.clear();
  const DisplaySettings card{true, "xbrz", 3, "opl3", "sdl"};
  EXPECT_EQ(2, display.rebuild(card, std::string("stretch"), reload()));
  EXPECT_EQ("stretch", bindings.running_aspect);
  EXPECT_EQ("opl3", bindings.running.music_device);
  EXPECT_EQ(3u, calls.size());
}

TEST_F(LevelDisplayTest, AFailedApplyOrReloadEndsWithoutTheOwnersDrawings) {
  struct Case {
    const char* name;
    bool apply;
    bool reload;
    std::vector<std::string> calls;
    bool surface;
  };
  const Case cases[] = {
      {"apply fails", false, true, {"release on the old surface"}, false},
      {"reload fails", true, false, {"release on the old surface", "reload sprite text"}, true},
  };
  for (const Case& c : cases) {
    apply_works = c.apply;
    reload_works = c.reload;
    calls.clear();
    LevelDisplay display(pipeline, options);
    watch(display);
    display.recreate_surface();
    EXPECT_EQ(0, display.rebuild(DisplaySettings{}, std::nullopt, reload())) << c.name;
    EXPECT_EQ(c.calls, calls) << c.name;
    EXPECT_EQ(c.surface, display.surface != nullptr) << c.name;
  }
}

TEST_F(LevelDisplayTest, WithoutASurfaceOnlyTheOwnersDrawingsComeBack) {
  LevelDisplay display(pipeline, options, false);
  watch(display);
  bool reloaded = false;
  EXPECT_EQ(1, display.rebuild(DisplaySettings{}, std::nullopt, [&reloaded](bool hd_text) {
    reloaded = !hd_text;
    return true;
  }));
  EXPECT_TRUE(reloaded);
  EXPECT_EQ(nullptr, display.surface);
  EXPECT_EQ(calls, (std::vector<std::string>{"release", "make"}));
}

// The title starts the pending settings from the bindings' record, the pauses from the options: an
// HD profile not yet chosen is "native" either way.
TEST_F(LevelDisplayTest, AnEmptyProfileIsNativeFromEveryOwner) {
  options.hd_profile.clear();
  options.enhanced = true;
  bindings.load(nullptr, nullptr, nullptr, options);
  EXPECT_EQ("native", display_settings_of(options).hd_profile);
  const GameOptions* const owners[] = {nullptr, &options};
  for (const GameOptions* from : owners) {
    PendingRebuild pending;
    pending.display.hd_profile = "xbrz";
    SettingsFlow::Hooks hooks;
    add_rebuild_hooks(hooks, bindings, pending, from);
    hooks.before_apply();
    EXPECT_EQ("native", pending.display.hd_profile) << (from != nullptr ? "options" : "bindings");
    EXPECT_TRUE(pending.display.enhanced);
  }
}

}  // namespace
}  // namespace vardoke::presentation
