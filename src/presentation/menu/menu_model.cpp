#include "presentation/menu/menu_model.h"

namespace vardoke::presentation {

std::optional<MenuModel> make_menu_model(const std::string&) { return std::nullopt; }

}  // namespace vardoke::presentation
