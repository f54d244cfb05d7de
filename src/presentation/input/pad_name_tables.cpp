#include "presentation/input/pad_name_tables.h"

namespace vardoke::presentation {

const std::vector<std::string>& pad_button_names() {
  static const std::vector<std::string> names = {"a",     "b",         "x",           "y",
                                                 "leftshoulder", "rightshoulder", "lefttrigger", "righttrigger",
                                                 "back",  "start",     "leftstick",   "rightstick"};
  return names;
}

// "a" is the bottom face button, "b" the right, "x" the left, "y" the top, whatever is printed on them.
const PadFaceButton kPadFaceButtons[kPadFaceButtonCount] = {
    {"a", "bottom", {"A", "B", "Cross"}},
    {"b", "right", {"B", "A", "Circle"}},
    {"x", "left", {"X", "Y", "Square"}},
    {"y", "top", {"Y", "X", "Triangle"}},
};

const PadFixedLabel kPadFixedLabels[kPadFixedLabelCount] = {
    {"leftshoulder", "L1"}, {"rightshoulder", "R1"}, {"lefttrigger", "L2"}, {"righttrigger", "R2"},
    {"leftstick", "L3"},    {"rightstick", "R3"},    {"back", "Select"},    {"start", "Start"},
};

}  // namespace vardoke::presentation
