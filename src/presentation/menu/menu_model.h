#pragma once
// The menu screens. This build has no menus yet: `make_menu_model` gives no model, and a level's
// Pause key then ends the level towards the title.
#include <optional>
#include <string>

namespace vardoke::presentation {

// All menu screens by id; empty in this build.
struct MenuModel {};

// The model for a device class; none in this build.
std::optional<MenuModel> make_menu_model(const std::string& device_class);

}  // namespace vardoke::presentation
