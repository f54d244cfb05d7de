// Object lists from any bytes: the input is the stream from its first word on. Every object read
// has a known type and as many parameters as its record holds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/exe_window.h"
#include "prepare/exe_layout_tables.h"
#include "prepare/exe_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardoke::prepare;
  constexpr std::int64_t kAt = kSecretObjectLists;
  const ExeImage exe = vardoke::fuzz::exe_window(std::span<const std::uint8_t>(data, size), kAt);
  vardoke::fuzz::expecting_exe_errors([&] {
    const auto screens = read_object_lists(exe, kAt);
    std::size_t words = 0;
    for (const ObjectList& list : screens) {
      for (const ExeObject& object : list) {
        if (object.type < 1 || object.type >= static_cast<int>(object_record_sizes().size())) __builtin_trap();
        const std::size_t record = object_record_sizes()[static_cast<std::size_t>(object.type)];
        if (object.params.size() != (record - 2) / 2) __builtin_trap();
        words += record / 2;
      }
      ++words;  // the separator or the end word
    }
    if (2 * words > size) __builtin_trap();
  });
  return 0;
}
