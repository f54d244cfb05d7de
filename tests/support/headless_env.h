#pragma once
// The environment a program under test runs in when nobody watches: SDL's dummy video and audio
// drivers and the game's frames unthrottled.
#include <string>
#include <utility>
#include <vector>

namespace vardoke::testkit {

using Env = std::vector<std::pair<std::string, std::string>>;

// Those three variables, then `extra` (which may set them again: the last one given wins).
Env headless_env(const Env& extra = {});

}  // namespace vardoke::testkit
