// The bug-report form under synthetic SDL events with a fake owner: its values and templates, the
// description editor, the save dialog, one capture per submit from the frame frozen at opening, a
// failed capture that keeps the form, and golden pictures of the form, the editor and the dialog.
#include <gtest/gtest.h>

#include <SDL.h>

#include "presentation/menu/menu_art.h"
#include "presentation/menu/report/report_form.h"
#include "presentation/render/golden_pictures.h"
#include "support/key_events.h"
#include "support/synthetic_menu_art.h"

namespace vardoke::presentation {
namespace {

// Golden PNGs are read from the source tree through VARDOKE_TEST_SOURCE_DIR rather than from the
// build folder, so every build compares against the same stored pictures.
const std::filesystem::path kGoldens =
    std::filesystem::path(VARDOKE_TEST_SOURCE_DIR) / "tests" / "presentation" / "menu" / "golden";

using testkit::key_down;
using testkit::text_input;

// An owner that renders a numbered picture per frame and records what the form hands back.
struct FakeOwner {
  // Counts render calls. Each render paints its own count times 40 into the red byte, so a picture
  // shows which render made it: the first gives 40 and the second 80.
  int renders = 0;
  // Counts frames handed to present. The submit frame presents nothing, so this stays put across a
  // capture.
  int presents = 0;
  // The value capture hands back to the form. False stands for a report that could not be written,
  // and the form must then stay open.
  bool capture_ok = true;
  // One entry per capture call, in call order, each holding the frame and annotations the form
  // passed.
  std::vector<std::pair<FrameBuffer, BugAnnotations>> captures;
  // A copy of the frame most recently presented, which the golden checks compare.
  FrameBuffer last_presented;

  // The callbacks capture this owner's address, so the owner must outlive any FreezeDeps it
  // returns. Without art, font, marker and palette keep FreezeDeps' own defaults.
  ReportFormService::FreezeDeps deps(const MenuArt* art = nullptr) {
    ReportFormService::FreezeDeps d;
    d.render = [this](FrameBuffer& f) {
      ++renders;
      // Only byte 0 of each 4-byte pixel, the red one, carries the render count. After the third
      // render it is 120; the uint8_t cast wraps it from the seventh on.
      for (std::size_t i = 0; i < f.rgba.size(); i += 4) f.rgba[i] = static_cast<std::uint8_t>(renders * 40);
      // Alpha is made opaque in every pixel so the frame is a complete picture whatever the
      // painting leaves alone.
      for (std::size_t i = 3; i < f.rgba.size(); i += 4) f.rgba[i] = 255;
    };
    d.present = [this](FrameBuffer& f) {
      ++presents;
      last_presented = f;
    };
    // Records every call, even one that reports failure, so a retry shows up as a second entry.
    d.capture = [this](const FrameBuffer& f, const BugAnnotations& n) {
      captures.emplace_back(f, n);
      return capture_ok;
    };
    if (art != nullptr) {
      d.font = &art->font;
      d.marker = art->cursor();
      d.palette = &art->sprite_palette;
    }
    d.frame_delay_ms = 0;
    return d;
  }
};

// Each test gets a fresh model and a fresh form. SDL video and the synthetic art are set up once
// for the whole suite.
class ReportForm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The dummy driver lets SDL's video subsystem start with no display. It has to be set before
    // SDL_InitSubSystem reads it.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
    // The art is shared by every test in the suite, and its ok flag is checked once here.
    art = &testkit::synthetic_menu_art();
    ASSERT_TRUE(art->ok) << art->problem;
  }
  static void TearDownTestSuite() {
    // Cleared before video is shut down, so no later test can reach art that depended on it.
    art = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void SetUp() override {
    build_menu_model(model);
    // model is declared before form, so form is destroyed first and the model it was built over
    // outlives it.
    form = std::make_unique<ReportFormService>(model);
  }
  // One synthetic key-down. mod carries Ctrl for the editor's Ctrl+Return.
  void press(SDL_Keycode k, Uint16 mod = KMOD_NONE) { form->handle_event(key_down(k, mod)); }
  // Reads a binding key straight from the form's own bindings, not from the menu.
  std::string value(const char* key) { return form->bind.get(key); }

  static const MenuArt* art;
  MenuModel model;
  std::unique_ptr<ReportFormService> form;
};
const MenuArt* ReportForm::art = nullptr;

// A tag set before opening is overwritten: opening always starts from collision and unknown.
TEST_F(ReportForm, OpensWithFreshValuesAndTheCollisionTemplate) {
  form->bind.set("report.tag", "audio");
  form->open();
  ASSERT_TRUE(form->is_open);
  EXPECT_EQ(form->menu.current_screen(), "bug_report");
  EXPECT_EQ(value("report.tag"), "collision");
  EXPECT_EQ(value("report.repro"), "unknown");
  EXPECT_EQ(value("report.description"), "Collided wrong at: ...\nShould have: hit / missed\nRepro: 1. ...");
  EXPECT_FALSE(form->editing);
  EXPECT_FALSE(form->frozen);
}

// An empty model has no bug_report screen, so opening fails quietly and run_frame renders nothing.
TEST_F(ReportForm, WithoutTheScreenTheKeyDoesNothing) {
  MenuModel empty;
  ReportFormService bare(empty);
  bare.open();
  EXPECT_FALSE(bare.is_open);
  FakeOwner owner;
  EXPECT_FALSE(bare.run_frame(owner.deps()));
  EXPECT_EQ(owner.renders, 0);
}

// Right steps the tag from collision through visual, gameplay, entity, audio, crash and other, in
// that order. The description follows the tag while it still holds a template.
TEST_F(ReportForm, TemplatesFollowTheTagUntilTheDescriptionIsWritten) {
  struct Row {
    const char* tag;
    const char* text;
  };
  const Row rows[] = {
      {"visual", "Looks wrong: ...\nWhere: sprite / HUD / palette\nDOS shows: ..."},
      {"gameplay", "What happened: ...\nExpected: ...\nRepro: 1. ..."},
      {"entity", "What happened: ...\nExpected: ..."},
      {"audio", "What happened: ...\nExpected: ..."},
      {"crash", "What happened: ...\nExpected: ..."},
      {"other", "What happened: ...\nExpected: ..."},
  };
  form->open();
  for (const Row& row : rows) {
    // The cursor starts on the Tag row, so Right and Left change the tag itself.
    press(SDLK_RIGHT);  // the cursor starts on Tag
    EXPECT_EQ(value("report.tag"), row.tag);
    EXPECT_EQ(value("report.description"), row.text) << row.tag;
  }
  // Text the player wrote is kept when the tag changes.
  form->bind.set("report.description", "my own words");
  press(SDLK_RIGHT);
  EXPECT_EQ(value("report.description"), "my own words");
  // An empty description counts as unwritten again: Left from other goes to crash, and crash's
  // template is filled in.
  form->bind.set("report.description", "");
  press(SDLK_LEFT);
  EXPECT_EQ(value("report.description"), "What happened: ...\nExpected: ...");
}

// The dialog sums up the description as a line count. The collision template holds two newlines,
// so it reads "3 lines".
TEST_F(ReportForm, EscapeAsksToSaveWithTheThreeAnswers) {
  form->open();
  press(SDLK_ESCAPE);
  ASSERT_TRUE(form->confirm.open);
  EXPECT_EQ(form->confirm.title, "SAVE BUG REPORT?");
  EXPECT_EQ(form->confirm.note, "");
  ASSERT_EQ(form->confirm.changes.size(), 3u);
  EXPECT_EQ(form->confirm.changes[0].label, "Tag");
  EXPECT_EQ(form->confirm.changes[0].to, "collision");
  EXPECT_EQ(form->confirm.changes[1].label, "Reproducibility");
  EXPECT_EQ(form->confirm.changes[1].to, "unknown");
  EXPECT_EQ(form->confirm.changes[2].label, "Description");
  EXPECT_EQ(form->confirm.changes[2].to, "3 lines");
  EXPECT_EQ(form->menu.current_screen(), "bug_report");  // Escape leaves the menu where it was

  // A second Escape closes the dialog and leaves the form open.
  press(SDLK_ESCAPE);  // back to the form
  EXPECT_FALSE(form->confirm.open);
  EXPECT_TRUE(form->is_open);
  form->bind.set("report.description", "one line");
  // Calling confirm_save again rebuilds the summary from the current values. Both "one line" and
  // an empty description give "1 line".
  form->confirm_save();
  EXPECT_EQ(form->confirm.changes[2].to, "1 line");
  form->bind.set("report.description", "");
  form->confirm_save();
  EXPECT_EQ(form->confirm.changes[2].to, "1 line");
}

TEST_F(ReportForm, TheEditorStoresOnCtrlReturnAndKeepsTheOldTextOnEscape) {
  form->open();
  // Two Downs go from Tag past Reproducibility to the description row. Return on that row opens
  // the editor, loaded with the current text.
  press(SDLK_DOWN);
  press(SDLK_DOWN);
  press(SDLK_RETURN);  // Notes
  ASSERT_TRUE(form->editing);
  EXPECT_EQ(form->editor.title, "Description");
  EXPECT_EQ(form->editor.text(), value("report.description"));
  form->handle_event(text_input(" x"));
  // Escape drops the typed " x", so the stored description is still the collision template.
  press(SDLK_ESCAPE);
  EXPECT_FALSE(form->editing);
  EXPECT_EQ(value("report.description"), ReportFormService::description_template("collision"));

  press(SDLK_RETURN);
  // Clearing the editor first means only the typed words are stored.
  form->editor.load("");
  form->handle_event(text_input("rock floats"));
  // Ctrl+Return stores the text and closes the editor without opening the save dialog.
  press(SDLK_RETURN, KMOD_LCTRL);
  EXPECT_FALSE(form->editing);
  EXPECT_EQ(value("report.description"), "rock floats");
  EXPECT_FALSE(form->confirm.open);
}

// Opening freezes the next render. Later frames show the form over that frozen picture, and the
// submit frame captures it without presenting anything.
TEST_F(ReportForm, ApplyWritesOneReportOfTheFrameFrozenAtOpening) {
  FakeOwner owner;
  form->open();
  ASSERT_TRUE(form->run_frame(owner.deps()));
  ASSERT_TRUE(form->run_frame(owner.deps()));
  EXPECT_EQ(owner.presents, 2);
  press(SDLK_ESCAPE);
  // Apply is the dialog's default answer. Return only sets submit; the capture itself happens on
  // the next run_frame.
  press(SDLK_RETURN);  // Apply is highlighted
  EXPECT_TRUE(form->submit);
  EXPECT_FALSE(form->confirm.open);
  ASSERT_TRUE(form->run_frame(owner.deps()));
  EXPECT_EQ(owner.presents, 2);  // the capture frame presents nothing
  ASSERT_EQ(owner.captures.size(), 1u);
  // The red byte of pixel 0 and of pixel 16000 both hold the first render's 40, so the form was
  // not drawn into the captured picture.
  EXPECT_EQ(owner.captures[0].first.rgba[0], 40);  // the first render, without the form
  EXPECT_EQ(owner.captures[0].first.rgba[4 * 160 * 100], 40);
  EXPECT_EQ(owner.captures[0].second.tag, "collision");
  EXPECT_EQ(owner.captures[0].second.repro, "unknown");
  EXPECT_FALSE(form->is_open);
  // Once the form is closed, run_frame returns false and no further capture happens.
  EXPECT_FALSE(form->run_frame(owner.deps()));
  EXPECT_EQ(owner.captures.size(), 1u);

  // A new opening freezes the owner's latest render, not the picture from the earlier opening.
  form->open();  // a new opening freezes a new picture
  EXPECT_TRUE(form->run_frame(owner.deps()));
  EXPECT_EQ(form->frozen_frame.rgba[0], static_cast<std::uint8_t>(owner.renders * 40));
}

TEST_F(ReportForm, DiscardClosesWithoutAReport) {
  FakeOwner owner;
  form->open();
  EXPECT_TRUE(form->run_frame(owner.deps()));
  press(SDLK_ESCAPE);
  // After Left the dialog's left_selected flag is false, and Return then closes the form without
  // capturing.
  press(SDLK_LEFT);  // to Discard
  EXPECT_FALSE(form->confirm.left_selected);
  press(SDLK_RETURN);
  EXPECT_FALSE(form->is_open);
  EXPECT_FALSE(form->run_frame(owner.deps()));
  EXPECT_TRUE(owner.captures.empty());
}

// When capture returns false, the form stays open and the dialog comes back with kNotSavedNote.
// Every answer is kept, and a second Apply captures again.
TEST_F(ReportForm, AFailedCaptureKeepsTheFormAndEveryAnswer) {
  FakeOwner owner;
  owner.capture_ok = false;
  form->open();
  press(SDLK_DOWN);
  // Down moves to the Reproducibility row, where Right changes unknown to every.
  press(SDLK_RIGHT);  // repro "unknown" -> "every"
  EXPECT_TRUE(form->run_frame(owner.deps()));
  press(SDLK_ESCAPE);
  press(SDLK_RETURN);
  ASSERT_TRUE(form->run_frame(owner.deps()));
  ASSERT_EQ(owner.captures.size(), 1u);
  EXPECT_TRUE(form->is_open);
  ASSERT_TRUE(form->confirm.open);
  EXPECT_EQ(form->confirm.title, "SAVE BUG REPORT?");
  EXPECT_EQ(form->confirm.note, ReportFormService::kNotSavedNote);
  EXPECT_EQ(value("report.repro"), "every");

  // The retry captures the same frozen picture byte for byte, with the repro answer the player
  // gave before the failure.
  owner.capture_ok = true;  // try again: the same frozen picture
  press(SDLK_RETURN);
  EXPECT_TRUE(form->run_frame(owner.deps()));
  ASSERT_EQ(owner.captures.size(), 2u);
  EXPECT_EQ(owner.captures[1].first.rgba, owner.captures[0].first.rgba);
  EXPECT_EQ(owner.captures[1].second.repro, "every");
  EXPECT_FALSE(form->is_open);
}

TEST_F(ReportForm, BackFromTheDialogAfterTheBackRowReturnsToTheRows) {
  form->open();
  // Up from the first row wraps to Back. Return on Back opens the save dialog with the menu
  // closed.
  press(SDLK_UP);  // the cursor wraps to "Back"
  press(SDLK_RETURN);
  ASSERT_TRUE(form->confirm.open);
  EXPECT_FALSE(form->menu.is_open());
  // Escape from that dialog reopens the form's rows on bug_report, with the answers unchanged.
  press(SDLK_ESCAPE);
  EXPECT_FALSE(form->confirm.open);
  EXPECT_EQ(form->menu.current_screen(), "bug_report");
  EXPECT_EQ(value("report.tag"), "collision");
}

// The pictures: the form, the save dialog and the editor with a description that wraps.
TEST_F(ReportForm, GoldenPictures) {
  FakeOwner owner;
  ReportFormService::FreezeDeps deps = owner.deps(art);
  // Every render copies the art's background, so the pictures depend only on the synthetic art and
  // the form's drawing.
  deps.render = [](FrameBuffer& f) { f = art->background; };
  form->open();
  // One Right before the first picture, so the tag row shows visual.
  press(SDLK_RIGHT);
  EXPECT_TRUE(form->run_frame(deps));
  EXPECT_EQ("", testing::check_golden_picture(kGoldens, "report_form_classic", owner.last_presented,
                                              testing::GoldenKind::Png));
  press(SDLK_ESCAPE);
  EXPECT_TRUE(form->run_frame(deps));
  EXPECT_EQ("", testing::check_golden_picture(kGoldens, "report_save_dialog_classic", owner.last_presented,
                                              testing::GoldenKind::Png));
  // Escape closes the dialog. The two Downs and Return then open the description editor.
  press(SDLK_ESCAPE);
  press(SDLK_DOWN);
  press(SDLK_DOWN);
  press(SDLK_RETURN);
  // The first line is longer than the editor is wide, so the picture also records how the text
  // wraps.
  form->editor.load(
      "The rock floats above the ledge after the second screen change and the player walks through it\n"
      "Repro: 1. jump twice");
  EXPECT_TRUE(form->run_frame(deps));
  EXPECT_EQ("", testing::check_golden_picture(kGoldens, "report_editor_classic", owner.last_presented,
                                              testing::GoldenKind::Png));
}

}  // namespace
}  // namespace vardoke::presentation
