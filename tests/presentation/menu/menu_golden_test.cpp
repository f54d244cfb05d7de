// The menus as the player sees them, read back from a software renderer under SDL's dummy video
// driver: the title menu's screens, a pause, a key capture and both dialogs, classic at 320x200 and
// HD at twice the size with xBRZ and the TrueType text. Golden PNGs in golden/ beside this file;
// VARDOKE_UPDATE_GOLDENS=1 rewrites them, a mismatch leaves <name>.actual.png beside the golden.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

#include "map_bindings.h"
#include "presentation/display/window.h"
#include "presentation/menu/menu_art.h"
#include "presentation/menu/title_menu_frame.h"
#include "presentation/render/golden_pictures.h"
#include "support/synthetic_menu_art.h"

namespace vardoke::presentation {
namespace {

// Built from the source directory, so the goldens are found whatever the working directory is.
const std::filesystem::path kGoldens = std::filesystem::path(VARDOKE_TEST_SOURCE_DIR) / "tests" / "presentation" / "menu" / "golden";

// What the staging shows for a fresh player with no settings file.
void fresh_values(MapBindings& b) {
  // The MapBindings is filled through the same keys the menu reads.
  b.values = {{"menu.start_level", "1"}, {"preset", "dos"},          {"sound_card", "auto"},   {"music_volume", "100"},
              {"sfx_volume", "100"},     {"hd_profile", "omniscale"}, {"aspect", "keep"},       {"render_scale", "4"},
              {"hd_runs", "none"},       {"output_filter", "nearest"}, {"fullscreen", "0"},    {"key_left", "Left,A"},
              {"key_right", "Right,D"},  {"key_up", "Up,W"},         {"key_down", "Down,S"},   {"key_attack", "Space,Left Ctrl"},
              {"key_pause", "Escape"},   {"key_quit", "F10"},        {"button_layout", "xbox"}};
}

// Lines like those the about screen fills in.
void fill_about(MenuModel& model) {
  // The loop writes items 0 to 11, so the about screen needs at least twelve items.
  const char* lines[12] = {"Vardoke",  "A native engine for the game", "", "Version: golden", "Build: test",
                           "SDL: dummy", "", "Music: AdLib FM", "Effects: SB DAC", "Video: classic", "", "Your own game files"};
  MenuScreen& about = *model.find("about");
  for (std::size_t i = 0; i < 12; ++i) about.items[i].label = lines[i];
}

// One golden per case and mode; an empty setup is skipped when the shot is taken.
struct Case {
  const char* name;
  const char* screen;
  bool dim;  // the pauses dim the game behind them
  std::function<void(Menu&, ConfirmDialog&)> setup;
};

const Case kCases[] = {
    {"main", "main", false, {}},
    {"pause", "pause", true, {}},
    {"options", "options", false, {}},
    {"video", "video", false, [](Menu& m, ConfirmDialog&) { m.move(1); }},
    {"controls_keys_capturing", "controls_keys", false,
     [](Menu& m, ConfirmDialog&) {
       // A fixed clock fixes the capture deadline, so the capturing picture is the same on every
       // run.
       m.set_clock([] { return 1000u; });
       m.move(1);
       // Activate, then arm, as the key router does, on the second row of the keyboard screen.
       m.activate();
       m.begin_capture_if_started();
     }},
    {"about", "about", false, {}},
    {"apply_changes", "options", false,
     [](Menu&, ConfirmDialog& d) {
       d.open_changes("Apply changes?", {StagedChange{"hd_profile", "Upscaler", "OmniScale", "MMPX"}},
                      "Takes effect on next launch.");
     }},
    {"exit_game", "main", false, [](Menu&, ConfirmDialog& d) { d.ask("Exit game?", [] {}); }},
};

class MenuGolden : public ::testing::Test {
 protected:
  // The dummy driver must be chosen before the video subsystem starts; the art is made once here
  // and shared by every shot.
  static void SetUpTestSuite() {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
    art = &testkit::synthetic_menu_art();
    ASSERT_TRUE(art->ok) << art->problem;
  }
  static void TearDownTestSuite() {
    art = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // The frame of one case at a render scale, read back from the renderer.
  FrameBuffer shot(const Case& c, int scale, bool hd) {
    // Each shot builds its own model, bindings, menu and dialog, so no case carries state into the
    // next.
    MenuModel model;
    build_menu_model(model);
    relabel_pad_choices(model, 0);
    fill_about(model);
    MapBindings bindings;
    fresh_values(bindings);
    Menu menu(model, bindings);
    ConfirmDialog dialog;
    menu.open(c.screen);
    if (c.setup) c.setup(menu, dialog);
    SDL_Window* window = SDL_CreateWindow("menu", 0, 0, kNativeWidth * scale, kNativeHeight * scale, SDL_WINDOW_HIDDEN);
    // A software renderer, so drawing and read-back both work under the dummy driver.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                             kNativeWidth * scale, kNativeHeight * scale);
    HdText text;
    HdOverlay overlay;
    if (hd) {
      // The TrueType text is loaded only for HD shots, at the shot's scale.
      EXPECT_TRUE(load_hd_font(text, std::string(VARDOKE_TEST_SOURCE_DIR) + "/src", scale, "FreckleFace-Regular.ttf"));
    }
    MenuView view(menu, dialog, art->font, c.dim, art->cursor(), &art->sprite_palette);
    TitleMenuOutput out;
    out.renderer = renderer;
    out.texture = texture;
    out.scale = scale;
    out.hd_profile = hd ? "xbrz" : "native";
    out.hd = hd;
    out.hd_text = &text;
    out.overlay = &overlay;
    EXPECT_TRUE(draw_title_menu_frame(out, art->background, view));
    FrameBuffer picture(kNativeWidth * scale, kNativeHeight * scale);
    // Clears any logical size left by the frame drawing, so the read-back covers the whole target
    // in real pixels.
    SDL_RenderSetLogicalSize(renderer, 0, 0);
    // Four bytes a pixel in ABGR8888, so a row's pitch is width * 4.
    EXPECT_EQ(0, SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, picture.rgba.data(), picture.width * 4))
        << SDL_GetError();
    // Textures go before the renderer that made them, and the renderer before its window.
    if (overlay.texture != nullptr) SDL_DestroyTexture(overlay.texture);
    overlay.texture = nullptr;
    SDL_DestroyTexture(texture);
    release_prescale_texture(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return picture;
  }

  static const MenuArt* art;
};
const MenuArt* MenuGolden::art = nullptr;

TEST(MenuArt, WhatTheTitleNeedsAndWhatItCanDoWithout) {
  const formats::CurArchive cur = testkit::synthetic_cur_archive("FILESA.CUR");
  const formats::CurArchive vga = testkit::synthetic_cur_archive("FILESA.VGA");
  const MenuArt full = make_menu_art(cur, vga);
  ASSERT_TRUE(full.ok) << full.problem;
  EXPECT_FALSE(full.font.empty());
  EXPECT_GE(full.sprite_palette.size(), 16u);
  EXPECT_NE(nullptr, full.cursor());
  // The archive is taken by value, so each call removes the entry from a copy and cur and vga stay
  // whole.
  const auto without = [](formats::CurArchive archive, const std::string& name) {
    std::erase_if(archive.entries, [&](const formats::CurEntry& e) { return e.name == name; });
    return archive;
  };
  // Without BULLE.PC1 the art is not usable at all.
  EXPECT_FALSE(make_menu_art(cur, without(vga, "BULLE.PC1")).ok);
  const MenuArt no_sheet = make_menu_art(without(cur, "L1SPR.MAT"), without(vga, "L1SPR.MAT"));
  EXPECT_TRUE(no_sheet.ok);
  EXPECT_EQ(nullptr, no_sheet.cursor());  // the cursor becomes the bar
  formats::CurArchive broken = vga;
  for (formats::CurEntry& e : broken.entries) {
    // Cut to 10 bytes the entry is still present but cannot be read, which fails with a problem
    // text.
    if (e.name == "BULLE.PC1") e.data.resize(10);
  }
  const MenuArt unreadable = make_menu_art(cur, broken);
  EXPECT_FALSE(unreadable.ok);
  EXPECT_FALSE(unreadable.problem.empty());
}

TEST_F(MenuGolden, ClassicScreens) {
  for (const Case& c : kCases) {
    // An empty string from the check means the picture matched its golden.
    const std::string problem = testing::check_golden_picture(kGoldens, std::string(c.name) + "_classic", shot(c, 1, false),
                                                              testing::GoldenKind::Png);
    EXPECT_EQ("", problem);
  }
}

TEST_F(MenuGolden, HdScreensAtTwiceTheSize) {
  for (const Case& c : kCases) {
    // The same cases again at scale 2 with the xBRZ profile and the TrueType text, under names of
    // their own.
    const std::string problem = testing::check_golden_picture(kGoldens, std::string(c.name) + "_hd_x2", shot(c, 2, true),
                                                              testing::GoldenKind::Png);
    EXPECT_EQ("", problem);
  }
}

}  // namespace
}  // namespace vardoke::presentation
