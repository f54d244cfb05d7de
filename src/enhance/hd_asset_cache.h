#pragma once
// The in-memory cache of upscaled pictures, keyed by content. This holds only the storage that a
// loaded level owns and clears at its start; looking pictures up and upscaling on a miss come with
// the upscalers.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vardoke::enhance {

// An upscaled picture: RGBA8, pitch width * 4.
struct HdImage {
  std::vector<std::uint8_t> rgba;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

class HdAssetCache {
 public:
  // Content key -> upscaled picture. Node-based, so references handed out stay valid.
  std::unordered_map<std::uint64_t, HdImage> images;
  // Sprite identity key -> content key.
  std::unordered_map<std::uint64_t, std::uint64_t> sprite_memo;

  // Forgets every picture and every memo entry.
  void clear() {
    images.clear();
    sprite_memo.clear();
  }
  std::size_t size() const { return images.size(); }
};

}  // namespace vardoke::enhance
