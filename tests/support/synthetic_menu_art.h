#pragma once
// The synthetic game's archives as the menus read them, and the title menu's art made from them once
// for the whole test program.
#include <string>

#include "formats/cur_archive.h"
#include "presentation/menu/menu_art.h"

namespace vardoke::testkit {

// The synthetic game's archive of that file name ("FILESA.CUR"), read; empty for another name.
formats::CurArchive synthetic_cur_archive(const std::string& file_name);
// The menu art of FILESA.CUR and FILESA.VGA, made at the first call and kept until the program ends.
const presentation::MenuArt& synthetic_menu_art();

}  // namespace vardoke::testkit
