// Key binding strings come from play.json and the menus: the first byte picks one of the settings
// keys, the rest is its value. A value the check calls known is one the live rebinding takes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "presentation/input/key_bindings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardoke::presentation;
  if (size == 0) return 0;
  const auto& rows = key_config_rows();
  const std::string key(rows[data[0] % rows.size()].settings_key);
  const std::string value(reinterpret_cast<const char*>(data + 1), size - 1);
  (void)binding_names_known(value);
  (void)apply_key_binding(key, value);
  // A key that is not one of the rows changes nothing, whatever its value.
  if (apply_key_binding(value, value) && value != key) {
    bool is_row = false;
    for (const auto& row : rows) is_row = is_row || row.settings_key == value;
    if (!is_row) __builtin_trap();
  }
  return 0;
}
