#pragma once
// The bug-report form over a frozen game picture: a tag, a reproducibility value and a description
// (written in the text editor), left through "SAVE BUG REPORT?". The platform level and the boss arena
// each own one over their menu model; while it is open they send it every event and call `run_frame`
// once a frame instead of stepping and presenting the game. Main thread only.
#include <SDL.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/tick_ms.h"
#include "formats/rgb.h"
#include "formats/sprite.h"
#include "presentation/menu/confirm_dialog.h"
#include "presentation/menu/menu.h"
#include "presentation/menu/menu_bindings.h"
#include "presentation/menu/menu_model.h"
#include "presentation/menu/report/bug_report.h"
#include "presentation/menu/report/text_editor.h"
#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation {

class ReportFormService {
 public:
  // The form's values: a plain map from setting key to text.
  struct Bind : MenuBindings {
    std::map<std::string, std::string> values;

    std::string get(const std::string& key) override;
    void set(const std::string& key, const std::string& value) override;
  };

  // What the owner lends the form for one frame.
  struct FreezeDeps {
    std::function<void(FrameBuffer&)> render;   // the current game picture into a 320x200 frame
    std::function<void(FrameBuffer&)> present;  // shows a finished frame
    // Writes the report; true when a report folder was written.
    std::function<bool(const FrameBuffer&, const BugAnnotations&)> capture;
    const std::vector<formats::Sprite>* font = nullptr;
    const formats::Sprite* marker = nullptr;  // the menu cursor; may be null
    const std::vector<formats::Rgb>* palette = nullptr;
    int frame_delay_ms = core::kTickMs;  // wait after each presented frame (none when unthrottled)
    bool unthrottled = false;            // the owner's run is a scripted one
  };

  // The note the save dialog shows when the last capture wrote nothing.
  static constexpr const char* kNotSavedNote = "Not saved - see console";

  explicit ReportFormService(const MenuModel& model);
  ReportFormService(const ReportFormService&) = delete;
  ReportFormService& operator=(const ReportFormService&) = delete;
  ReportFormService(ReportFormService&&) = delete;
  ReportFormService& operator=(ReportFormService&&) = delete;
  ~ReportFormService();

  // The BugReport key: fresh values, the menu at "bug_report", a new frozen frame to come.
  void open();
  void reset_fields();
  static const std::string& description_template(const std::string& tag);
  // An empty description, or one still equal to a template, follows the current tag.
  void refresh_template();
  void handle_event(const SDL_Event& e);
  void key(int keycode);
  // Opens "SAVE BUG REPORT?" with the three answers; `note` under them.
  void confirm_save(const std::string& note = {});
  // One frame of the open form; false when it is closed.
  [[nodiscard]] bool run_frame(const FreezeDeps& deps);

  Bind bind;
  Menu menu;
  ConfirmDialog confirm;
  bool is_open = false;
  bool editing = false;
  bool submit = false;
  bool frozen = false;
  FrameBuffer frozen_frame;
  TextEditor editor;

 private:
  void stop_editing();
  void confirm_key(int keycode);

  FrameBuffer scratch_;  // the frame being drawn, reused every frame
};

}  // namespace vardoke::presentation
