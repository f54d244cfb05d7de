/*
 * Builds each synthetic archive by writing its members in the CUR format and parsing the bytes
 * back. It also keeps the title menu's art, made from two of those archives, in a function-local
 * static.
 */
#include "support/synthetic_menu_art.h"

#include "support/cur_writer.h"
#include "support/synthetic_game.h"

namespace vardoke::testkit {

formats::CurArchive synthetic_cur_archive(const std::string& file_name) {
  for (const SyntheticArchive& archive : synthetic_archives()) {
    if (archive.file_name == file_name) return formats::parse_cur_archive(write_cur_archive(archive.members));
  }
  return {};
}

const presentation::MenuArt& synthetic_menu_art() {
  static const presentation::MenuArt art =
      presentation::make_menu_art(synthetic_cur_archive("FILESA.CUR"), synthetic_cur_archive("FILESA.VGA"));
  return art;
}

}  // namespace vardoke::testkit
