#pragma once
// The in-memory cache of upscaled pictures, keyed by content: a hash of the source pixels together
// with size, scale, profile and the bleed flag, so a picture that looks the same is upscaled once
// whatever sheet or screen it came from. A loaded level, the ending screen and the boss view own one
// each; it is used on the main thread only, except `make`, which the sprite warm-up runs on threads
// of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vardoke::enhance {

// An upscaled picture: RGBA8, pitch width * 4.
struct HdImage {
  std::vector<std::uint8_t> rgba;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// FNV-1a-64 of the RGBA bytes, then width, height, scale, each byte of the profile id (as a signed
// byte) and 1 for bleed on or 2 for off, each folded in with h ^= v + 0x9e3779b97f4a7c15 + (h << 6) +
// (h >> 2). Equal inputs give equal keys.
std::uint64_t hd_cache_key(const std::vector<std::uint8_t>& rgba, int width, int height, int scale,
                           const std::string& profile, bool bleed);

// A copy of the picture in which every fully transparent pixel takes the R, G and B of the first of
// its neighbours (left, right, up, down) that is not fully transparent; alpha stays 0. One pass:
// colour spreads by one pixel, so a scaler blending across an outline pulls in the outline's colour
// instead of black.
std::vector<std::uint8_t> bleed_transparent_rgb(const std::vector<std::uint8_t>& rgba, int width, int height);

class HdAssetCache {
 public:
  // Content key -> upscaled picture. Node-based, so references handed out stay valid; entries are
  // never removed while the cache lives, except by clear().
  std::unordered_map<std::uint64_t, HdImage> images;
  // Sprite identity key -> content key, chosen and filled by the sprite drawing.
  std::unordered_map<std::uint64_t, std::uint64_t> sprite_keys;

  // The stored picture for `key`; on a miss it is made (see make) and stored first. An unknown
  // profile throws there, and nothing is stored.
  const HdImage& get(std::uint64_t key, const std::vector<std::uint8_t>& rgba, int width, int height, int scale,
                     const std::string& profile, bool bleed);
  // The same for a picture 320 pixels wide and `height` rows high, keyed with bleed on.
  const HdImage& get_frame(const std::vector<std::uint8_t>& rgba, int height, int scale, const std::string& profile);

  // The upscaled picture, touching no member: safe on several threads at once. Scale 1 or below gives
  // a plain copy. A picture with a fully transparent pixel is bled first when `bleed` is set, and for
  // profiles that take alpha from the source each output pixel gets the alpha of the source pixel it
  // came from. Throws std::invalid_argument when rgba is shorter than width × height × 4 bytes.
  static HdImage make(std::uint64_t key, const std::vector<std::uint8_t>& rgba, int width, int height, int scale,
                      const std::string& profile, bool bleed);

  // Forgets every picture and every sprite key (a new level starts).
  void clear() {
    images.clear();
    sprite_keys.clear();
  }
  std::size_t size() const { return images.size(); }
};

}  // namespace vardoke::enhance
