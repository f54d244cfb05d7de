/*
 * Builds content keys, bleeds transparent pixels and makes and caches upscaled pictures. get looks
 * in the kept map first and then in the passing set. On a miss it makes the picture with make_into
 * and stores it in the map when it fits under byte_cap, and in the passing set otherwise.
 * get_frame uses only the frames set. Both sets are RecentSet lists that evict the least recently
 * used picture and reuse the storage of the last one evicted. make_into copies the picture at
 * scale 1; otherwise it bleeds when asked, upscales and may put back the source alpha.
 */
#include "enhance/hd_asset_cache.h"

#include <algorithm>

#include "core/fnv1a.h"
#include "enhance/hd_profiles.h"
#include "enhance/rgba_pixels.h"
#include "enhance/upscale.h"
#include "enhance/upscale_pool.h"

namespace vardoke::enhance {
namespace {

void combine(std::uint64_t& h, std::int64_t value) {
  // Folds one value into the hash. The shifted h terms let earlier values change how later ones
  // mix in.
  h ^= static_cast<std::uint64_t>(value) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

bool has_transparent_pixel(const std::vector<std::uint8_t>& rgba, std::size_t bytes) {
  // Starts at byte 3, the alpha of the first pixel, and steps one pixel at a time. Only an alpha
  // of exactly 0 counts.
  for (std::size_t i = 3; i < bytes; i += 4) {
    if (rgba[i] == 0) return true;
  }
  return false;
}

// Each output pixel's alpha becomes that of the source pixel it was enlarged from.
void restore_source_alpha(std::vector<std::uint8_t>& up, const std::vector<std::uint8_t>& rgba, int width,
                          int height, int scale) {
  const std::size_t out_w = static_cast<std::size_t>(width) * static_cast<std::size_t>(scale);
  // Each output row is written by exactly one range, so threads never share a row.
  parallel_for(height * scale, [&](int first, int end) {
    for (int oy = first; oy < end; ++oy) {
      // The source row is oy / scale: at scale 3, output rows 0 to 2 all read source row 0.
      const std::uint8_t* in = rgba.data() + static_cast<std::size_t>(oy / scale) * static_cast<std::size_t>(width) * 4;
      std::uint8_t* out = up.data() + static_cast<std::size_t>(oy) * out_w * 4;
      // Only alpha is written; the upscaled R, G and B stay as the scaler left them.
      for (std::size_t ox = 0; ox < out_w; ++ox) out[ox * 4 + 3] = in[ox / static_cast<std::size_t>(scale) * 4 + 3];
    }
  });
}

// The bled copy of a picture, in storage of the calling thread that only grows.
std::vector<std::uint8_t>& bleed_scratch() {
  // The buffer is thread_local, so each warm-up thread running make bleeds into its own copy. It
  // keeps its capacity from call to call.
  thread_local std::vector<std::uint8_t> bled;
  return bled;
}

}  // namespace

std::uint64_t hd_cache_key(const std::vector<std::uint8_t>& rgba, int width, int height, int scale,
                           const std::string& profile, bool bleed) {
  // Every byte of rgba is hashed, so bytes beyond width × height × 4 also change the key.
  std::uint64_t h = core::fnv1a64(std::span<const std::uint8_t>(rgba.data(), rgba.size()));
  combine(h, width);
  combine(h, height);
  combine(h, scale);
  for (const char c : profile) combine(h, static_cast<signed char>(c));
  combine(h, bleed ? 1 : 2);
  return h;
}

std::vector<std::uint8_t> bleed_transparent_rgb(const std::vector<std::uint8_t>& rgba, int width, int height) {
  std::vector<std::uint8_t> out;
  bleed_transparent_rgb_into(rgba, width, height, out);
  return out;
}

void bleed_transparent_rgb_into(const std::vector<std::uint8_t>& rgba, int width, int height,
                                std::vector<std::uint8_t>& out) {
  checked_rgba_bytes(rgba, width, height, "bleed_transparent_rgb");
  // The output starts as an exact copy; after that only the colour bytes of fully transparent
  // pixels change.
  out.assign(rgba.begin(), rgba.end());
  const auto at = [&](int x, int y) {
    return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Pixels with any alpha above 0 keep their colour.
      if (at(x, y)[3] != 0) continue;
      const int nx[4] = {x - 1, x + 1, x, x};
      const int ny[4] = {y, y, y - 1, y + 1};
      for (int n = 0; n < 4; ++n) {
        // Neighbours outside the picture are skipped, so a corner pixel tries only two.
        if (nx[n] < 0 || nx[n] >= width || ny[n] < 0 || ny[n] >= height) continue;
        const std::uint8_t* src = at(nx[n], ny[n]);
        // Neighbours are read from the unchanged source, so a pixel filled in this pass never
        // feeds another one and colour spreads by one pixel.
        if (src[3] == 0) continue;
        std::uint8_t* dst = out.data() + (at(x, y) - rgba.data());
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
        // The first qualifying neighbour wins, in the order left, right, up, down.
        break;
      }
    }
  }
}

const HdImage* HdAssetCache::RecentSet::find(std::uint64_t key) {
  // The clock ticks on every lookup, hit or miss, so a picture added after a lookup is stamped
  // newer than anything found before it.
  ++clock;
  for (Recent& r : pictures) {
    if (r.key != key) continue;
    r.used = clock;
    return &r.image;
  }
  return nullptr;
}

template <typename Make>
const HdImage& HdAssetCache::RecentSet::add(std::uint64_t key, std::size_t expected, std::size_t cap, Make make) {
  HdImage image;
  // The loop evicts while the new picture would pass the cap. expected > cap is tested first, so
  // cap - expected never wraps. An empty list ends the loop, so a picture larger than the cap is
  // still added.
  while (!pictures.empty() && (expected > cap || bytes > cap - expected)) {
    auto oldest = std::min_element(pictures.begin(), pictures.end(),
                                   [](const Recent& a, const Recent& b) { return a.used < b.used; });
    bytes -= oldest->image.rgba.size();
    // The evicted picture's vector moves into image so that make can reuse its capacity. A later
    // eviction replaces it, so the last one to leave is kept.
    image = std::move(oldest->image);
    *oldest = std::move(pictures.back());
    pictures.pop_back();
  }
  make(image);
  // The byte count uses the picture's actual size, not the expected one.
  bytes += image.rgba.size();
  pictures.push_back({key, clock, std::move(image)});
  return pictures.back().image;
}

std::size_t HdAssetCache::upscaled_bytes(int width, int height, int scale) {
  // Scales of 1 and below count as 1 and negative sizes as 0. For example, 320 × 200 at scale 6
  // gives 1920 × 1200 × 4 = 9,216,000 bytes.
  const std::size_t factor = static_cast<std::size_t>(std::max(scale, 1));
  return static_cast<std::size_t>(std::max(width, 0)) * factor * static_cast<std::size_t>(std::max(height, 0)) *
         factor * 4;
}

bool HdAssetCache::keep(std::uint64_t key, HdImage image) {
  const std::size_t size = image.rgba.size();
  // A key that is already kept is refused, so one picture is never counted twice.
  if (!fits(size) || images.count(key) != 0) return false;
  images.emplace(key, std::move(image));
  bytes_ += size;
  return true;
}

const HdImage& HdAssetCache::get(std::uint64_t key, const std::vector<std::uint8_t>& rgba, int width, int height,
                                 int scale, const std::string& profile, bool bleed) {
  if (const auto it = images.find(key); it != images.end()) return it->second;
  // A hit in the passing set also refreshes its use stamp.
  if (const HdImage* passing = passing_.find(key)) return *passing;
  const std::size_t expected = upscaled_bytes(width, height, scale);
  // The expected size is checked before making, so a picture the map cannot take is not upscaled
  // for it. When the made picture turns out too large, it is dropped and the passing set makes it
  // again.
  if (fits(expected)) {
    HdImage image = make(key, rgba, width, height, scale, profile, bleed);
    const std::size_t size = image.rgba.size();
    if (fits(size)) {
      bytes_ += size;
      // The key missed above, so try_emplace inserts. Map nodes keep the returned reference valid
      // while other keys are added.
      return images.try_emplace(key, std::move(image)).first->second;
    }
  }
  return passing_.add(key, expected, passing_byte_cap,
                      [&](HdImage& image) { make_into(rgba, width, height, scale, profile, bleed, image); });
}

const HdImage& HdAssetCache::get_frame(const std::vector<std::uint8_t>& rgba, int height, int scale,
                                       const std::string& profile) {
  constexpr int kFrameWidth = 320;
  const std::uint64_t key = hd_cache_key(rgba, kFrameWidth, height, scale, profile, true);
  if (const HdImage* frame = frames_.find(key)) return *frame;
  // At scale 1 or below make_into only copies, so the source size is the expected one.
  const std::size_t expected = scale <= 1 ? rgba.size() : upscaled_bytes(kFrameWidth, height, scale);
  return frames_.add(key, expected, frame_byte_cap,
                     [&](HdImage& image) { make_into(rgba, kFrameWidth, height, scale, profile, true, image); });
}

HdImage HdAssetCache::make(std::uint64_t /*key*/, const std::vector<std::uint8_t>& rgba, int width, int height,
                           int scale, const std::string& profile, bool bleed) {
  HdImage image;
  make_into(rgba, width, height, scale, profile, bleed, image);
  return image;
}

void HdAssetCache::make_into(const std::vector<std::uint8_t>& rgba, int width, int height, int scale,
                             const std::string& profile, bool bleed, HdImage& image) {
  const std::size_t bytes = checked_rgba_bytes(rgba, width, height, "HdAssetCache::make");
  // With no enlargement the result is a plain copy whatever the profile, and the profile is not
  // looked up.
  if (scale <= 1) {
    image.rgba.assign(rgba.begin(), rgba.end());
    image.width = width;
    image.height = height;
    return;
  }
  const bool transparent = has_transparent_pixel(rgba, bytes);
  // The bleed runs only when some pixel is fully transparent; other pictures go straight to the
  // scaler.
  if (transparent && bleed) {
    std::vector<std::uint8_t>& bled = bleed_scratch();
    bleed_transparent_rgb_into(rgba, width, height, bled);
    upscale_rgba_into(bled, width, height, scale, profile, image.rgba);
  } else {
    upscale_rgba_into(rgba, width, height, scale, profile, image.rgba);
  }
  image.width = width * scale;
  image.height = height * scale;
  const UpscaleProfile* row = find_hd_profile(profile);
  // Alpha is put back only for pictures with a fully transparent pixel and only for profile rows
  // with alpha_from_source 1. It is read from the unbled rgba, whose alpha the bleed leaves
  // unchanged.
  if (transparent && row != nullptr && row->alpha_from_source == 1) {
    restore_source_alpha(image.rgba, rgba, width, height, scale);
  }
}

}  // namespace vardoke::enhance
