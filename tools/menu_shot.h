#pragma once
// The menu tool's screenshot: the frame the title menu would present for the owner's menu and
// dialog, over BULLE.PC1 of the game folder, read back from a software renderer.
#include <string>

#include "menu_owner.h"

namespace vardoke::tools {

// False, with a line on stderr, when the art, the renderer or the file fails.
bool save_menu_shot(const MenuOwner& owner, const presentation::GameOptions& options, const std::string& path);

}  // namespace vardoke::tools
