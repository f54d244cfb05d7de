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
// The same into `out` (not `rgba`), reusing its storage.
void bleed_transparent_rgb_into(const std::vector<std::uint8_t>& rgba, int width, int height,
                                std::vector<std::uint8_t>& out);

class HdAssetCache {
 public:
  // Content key -> upscaled picture, kept for the cache's life under `byte_cap` (see keep). Node-based,
  // so references handed out stay valid; entries are never removed while the cache lives, except by
  // clear(). Written only through get and keep, which count its bytes.
  std::unordered_map<std::uint64_t, HdImage> images;
  // Sprite identity key -> content key, chosen and filled by the sprite drawing.
  std::unordered_map<std::uint64_t, std::uint64_t> sprite_keys;

  // The picture for `key`: a kept one, or one made before and still among the passing pictures; on a
  // miss it is made (see make) and kept when it fits under byte_cap, else it joins the passing
  // pictures, a least-recently-used set under `passing_byte_cap` bytes (the picture just made always
  // stays). So what a level holds is bounded by bytes at any scale, and what does not fit is upscaled
  // when drawn. The reference is valid until the next get or clear. An unknown profile throws there,
  // and nothing is stored.
  const HdImage& get(std::uint64_t key, const std::vector<std::uint8_t>& rgba, int width, int height, int scale,
                     const std::string& profile, bool bleed);
  // The same for a picture 320 pixels wide and `height` rows high, keyed with bleed on, but kept
  // apart from `images` in a bounded set of frames, since a presenter asks for one every frame: the
  // least recently used frames leave before a new one would take the set over `frame_byte_cap` bytes
  // (the frame just returned always stays), and the storage of the last to leave is reused for the
  // new one. The reference is valid until the next get_frame or clear.
  const HdImage& get_frame(const std::vector<std::uint8_t>& rgba, int height, int scale, const std::string& profile);

  // Keeps `image` under `key` when the key is new and the picture fits under byte_cap; true when kept.
  bool keep(std::uint64_t key, HdImage image);
  // Whether `more` bytes of pictures would still fit under byte_cap.
  bool fits(std::size_t more) const { return more <= byte_cap && bytes_ <= byte_cap - more; }
  // RGBA bytes of a width x height picture upscaled by `scale` (1 and below: not enlarged).
  static std::size_t upscaled_bytes(int width, int height, int scale);

  // The upscaled picture, touching no member: safe on several threads at once. Scale 1 or below gives
  // a plain copy. A picture with a fully transparent pixel is bled first when `bleed` is set, and for
  // profiles that take alpha from the source each output pixel gets the alpha of the source pixel it
  // came from. Throws std::invalid_argument when rgba is shorter than width × height × 4 bytes.
  static HdImage make(std::uint64_t key, const std::vector<std::uint8_t>& rgba, int width, int height, int scale,
                      const std::string& profile, bool bleed);
  // The same into `image`, reusing its storage; the bled copy lives in storage of the calling thread.
  static void make_into(const std::vector<std::uint8_t>& rgba, int width, int height, int scale,
                        const std::string& profile, bool bleed, HdImage& image);

  // Byte cap of the kept pictures: every sprite, tile and background of the game's levels at the
  // largest scale, with room to spare; a sheet made to hold more gets the rest drawn as it goes.
  static constexpr std::size_t kDefaultByteCap = std::size_t{96} * 1024 * 1024;
  std::size_t byte_cap = kDefaultByteCap;
  // Byte cap of the passing pictures: two of the largest (320 x 200 at scale 6).
  static constexpr std::size_t kDefaultPassingByteCap = 2 * std::size_t{1920} * 1200 * 4;
  std::size_t passing_byte_cap = kDefaultPassingByteCap;
  // Byte cap of the frames get_frame keeps: five of the largest (320 x 200 at scale 6).
  static constexpr std::size_t kDefaultFrameByteCap = 5 * std::size_t{1920} * 1200 * 4;
  std::size_t frame_byte_cap = kDefaultFrameByteCap;

  std::size_t bytes() const { return bytes_; }
  std::size_t passing_count() const { return passing_.pictures.size(); }
  std::size_t passing_bytes() const { return passing_.bytes; }
  std::size_t frame_count() const { return frames_.pictures.size(); }
  std::size_t frame_bytes() const { return frames_.bytes; }

  // Forgets every picture, frame and sprite key (a new level starts).
  void clear() {
    images.clear();
    sprite_keys.clear();
    bytes_ = 0;
    passing_ = {};
    frames_ = {};
  }
  std::size_t size() const { return images.size(); }

 private:
  struct Recent {
    std::uint64_t key = 0;
    std::uint64_t used = 0;  // clock at the last request
    HdImage image;
  };
  // Pictures kept least recently used first out under a byte cap. Few fit, so a plain list searched
  // by key does; it never shrinks its storage.
  struct RecentSet {
    std::vector<Recent> pictures;
    std::uint64_t clock = 0;
    std::size_t bytes = 0;
    // The picture of `key`, marked as used now; null when there is none.
    const HdImage* find(std::uint64_t key);
    // Makes room for `expected` bytes under `cap` (keeping the storage of the last picture to leave),
    // lets `make` fill it and adds it as used now.
    template <typename Make>
    const HdImage& add(std::uint64_t key, std::size_t expected, std::size_t cap, Make make);
  };
  std::size_t bytes_ = 0;
  RecentSet passing_;
  RecentSet frames_;
};

}  // namespace vardoke::enhance
