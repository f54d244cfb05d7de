// Feeds arbitrary bytes to the settings reader. Whatever it reads must survive a write and a re-read
// unchanged, since every menu change rewrites the file from what was read; a value kept raw is the
// input's own text of it, however deep it nests.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const vardoke::app::SettingsParse first = vardoke::app::parse_settings_text(text);
  for (const auto& [key, value] : first.map) {
    if (vardoke::app::is_raw_json(value) && text.find(vardoke::app::raw_json_text(value)) == std::string_view::npos) {
      std::abort();
    }
  }
  const std::string written = vardoke::app::format_settings(first.map);
  const vardoke::app::SettingsParse again = vardoke::app::parse_settings_text(written);
  if (!again.complete || again.map != first.map) std::abort();
  return 0;
}
