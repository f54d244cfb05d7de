#pragma once
// The command-line option table: one row per option, read by the argument loop and printed as help,
// so an option and its documentation cannot drift apart.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/option_records.h"
#include "options/sound_cards.h"

namespace vardoke::app {

// Validates one option's value and stores it. Returns how many following arguments it consumed
// (0 or 1), or -1 after printing its own rejection message. `value` is null at the end of the line.
using Action = std::function<int(const char* name, const char* value)>;

struct Flag {
  const char* long_name = nullptr;
  const char* short_name = nullptr;
  int section = 0;             // help section, see kSectionTitles
  const char* help = nullptr;  // whole preformatted lines; null rows are not listed
  bool takes_value = false;
  Action action;
};

inline constexpr const char* kSectionTitles[6] = {"General", "Display", "Audio", "Enhanced / HD", "Config",
                                                  "Dev / Headless"};

// The 52 rows, in help order. The actions keep references to the three targets.
std::vector<Flag> flag_table(CliArgs& args, PlaySettings& settings, std::string& sound_card);

// A whole number by the one rule of core::parse_int32 (blanks around it and a sign allowed); nothing
// for a null text.
[[nodiscard]] std::optional<int> parse_whole_number(const char* text);

std::string help_text();
std::string usage_text();
void print_usage();

}  // namespace vardoke::app
