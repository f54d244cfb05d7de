// The command line is outside input (a launcher or a shell passes anything): the input's bytes,
// split at NUL bytes, are the arguments after the program's name. Every argument list is taken or
// refused with an exit code, never a crash or a read past the list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/startup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kMaxArguments = 32;
  std::vector<std::string> words{"vardoke"};
  std::string word;
  for (std::size_t i = 0; i < size && words.size() < kMaxArguments; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word.push_back(static_cast<char>(data[i]));
    }
  }
  if (!word.empty() && words.size() < kMaxArguments) words.push_back(word);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  vardoke::app::CliArgs args;
  vardoke::app::PlaySettings settings;
  std::string sound_card;
  const int code =
      vardoke::app::parse_command_line(static_cast<int>(words.size()), argv.data(), args, settings, sound_card);
  if (code < -1 || code > 2) __builtin_trap();
  return 0;
}
