#pragma once
// The colouring of an HD banner text (the title, "GET READY!", "NOT ENOUGH FOOD!") at a moment.
#include <string>

#include "presentation/render/hd_text.h"

namespace vardoke::presentation {

// Style 1 "rainbow", 2 "gold", 3 "pulse", 4 "fire", 0 anything else ("caveman" included, letter case
// counts); the phases follow the time in seconds.
TextFx banner_fx_params(const std::string& style, float seconds);

}  // namespace vardoke::presentation
