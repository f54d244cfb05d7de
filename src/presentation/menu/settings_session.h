#pragma once
// The settings staged in the option screens since the last apply or discard, one record per key in
// the order the keys were first staged.
#include <string>
#include <vector>

namespace vardoke::presentation {

struct StagedChange {
  std::string key;    // a settings key, "hd_profile" for example
  std::string label;  // the key when recorded; the menu row's label in the apply dialog
  std::string from;   // before the first staging of the key; empty when it had no value
  std::string to;     // the value staged last
};

class SettingsSession {
 public:
  std::vector<StagedChange> changes;

  void clear() { changes.clear(); }
};

}  // namespace vardoke::presentation
