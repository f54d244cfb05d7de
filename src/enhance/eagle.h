#pragma once
// Eagle: each source pixel becomes a 2 × 2 block whose corners take a diagonal neighbour's colour when
// that neighbour and the two pixels beside it on the corner's side agree. No new colours.
#include <cstdint>
#include <vector>

namespace vardoke::enhance {

std::vector<std::uint8_t> eagle_2x(const std::vector<std::uint8_t>& rgba, int w, int h);  // 2w × 2h
// The same into `out` (not `rgba`), resized to fit; its storage is reused when large enough.
void eagle_2x_into(const std::vector<std::uint8_t>& rgba, int w, int h, std::vector<std::uint8_t>& out);

}  // namespace vardoke::enhance
