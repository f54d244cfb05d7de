#include "app/message_box.h"

namespace vardoke::app {
namespace {

// The child's exit codes besides a button's id.
constexpr int kClosedCode = 254;
constexpr int kNotShownCode = 253;

// The video drivers whose display a message box is shown on.
constexpr const char* kBoxDrivers[] = {"x11", "wayland"};

}  // namespace

BoxReply box_reply_from(const core::ChildEnd& end) {
  if (end.kind == core::ChildEnd::Kind::Stopped) return {BoxReply::Kind::Quit};
  if (end.kind != core::ChildEnd::Kind::Exited) return {BoxReply::Kind::NotShown};
  if (end.code == kClosedCode) return {BoxReply::Kind::Closed};
  if (end.code >= kBoxButtonLimit) return {BoxReply::Kind::NotShown};
  return {BoxReply::Kind::Button, end.code};
}

bool box_display_opens() {
  for (const char* driver : kBoxDrivers) {
    if (SDL_VideoInit(driver) == 0) {
      SDL_VideoQuit();
      return true;
    }
  }
  return false;
}

BoxReply show_box_in_child_if(const SDL_MessageBoxData& box, bool (*display_opens)()) {
  return box_reply_from(core::run_in_child([&box, display_opens](int) {
    if (!display_opens()) return kNotShownCode;
    // A box closed from its window answers no button (-1).
    int id = -1;
    if (SDL_ShowMessageBox(&box, &id) != 0) return kNotShownCode;
    if (id < 0) return kClosedCode;
    return id < kBoxButtonLimit ? id : kNotShownCode;
  }));
}

BoxReply show_box_in_child(const SDL_MessageBoxData& box) { return show_box_in_child_if(box, box_display_opens); }

}  // namespace vardoke::app
