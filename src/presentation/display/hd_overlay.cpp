/*
 * Runs the HD overlay in three steps per pass. begin decides whether the caller must redraw, and
 * then either clears the rows that held content or reallocates on an output-size change. The
 * caller draws into pixels. end marks the non-empty rows, uploads unless the content hash matches
 * the last upload, and copies the marked rows onto the back buffer; rows_now and rows_shown
 * together decide which rows are cleared, uploaded and copied.
 */
#include "presentation/display/hd_overlay.h"

#include <cstdio>
#include <cstring>

#include "core/fnv1a.h"
#include "presentation/render/render_switches.h"
#include "presentation/display/stage_timing.h"

namespace vardoke::presentation {
namespace {

// Up to this many empty rows between two marked rows are copied with them in one rectangle.
constexpr int kBridgeRows = 16;

}  // namespace

HdOverlay::~HdOverlay() {
  if (texture != nullptr) SDL_DestroyTexture(texture);
}

bool HdOverlay::begin(SDL_Renderer* renderer, HdText& text, int* out_width, int* out_height, std::uint64_t key) {
  if (renderer == nullptr) return false;
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  const auto report = [&] {
    if (out_width != nullptr) *out_width = w;
    if (out_height != nullptr) *out_height = h;
  };
  // The key counts as unchanged only when it is non-zero, equals the last one, and the texture was
  // uploaded at the same output size; key 0 always redraws.
  key_unchanged = key != 0 && key == last_key && uploaded && texture != nullptr && w == width && h == height;
  // With overlay_verify on, the content is redrawn anyway so that end can compare its hash with
  // the kept one.
  if (key_unchanged && !render_switches.overlay_verify) {
    report();
    skipped = true;
    return false;
  }
  report();
  skipped = false;
  if (texture != nullptr && w == width && h == height) {
    StageScope timer(stats, &FrameStats::ov_clear_ms);
    const std::size_t pitch = static_cast<std::size_t>(width) * 4u;
    for (int r = 0; r < height; ++r) {
      // Only rows found non-empty by the last scan can hold pixels, so clearing those leaves the
      // whole buffer zero.
      if (rows_now[static_cast<std::size_t>(r)] != 0) std::memset(pixels.data() + static_cast<std::size_t>(r) * pitch, 0, pitch);
    }
  } else {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = nullptr;
    width = w;
    height = h;
    // A new size starts over: uploaded false makes the next upload send the whole texture.
    uploaded = false;
    rows_now.assign(static_cast<std::size_t>(h), 0);
    rows_shown.assign(static_cast<std::size_t>(h), 0);
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u, 0);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (texture == nullptr) return false;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  last_key = key;
  // A 1920-pixel-wide output gives 48-pixel text.
  text.set_pixel_size(w / 40);
  return true;
}

std::uint64_t HdOverlay::scan_rows(bool hash) {
  std::uint64_t h = core::kFnvOffsetBasis;
  const std::size_t pitch = static_cast<std::size_t>(width) * 4u;
  for (int r = 0; r < height; ++r) {
    const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(r) * pitch;
    std::size_t i = 0;
    bool any = false;
    // Eight bytes at a time feed both the emptiness test and the FNV-style hash; the remaining
    // bytes go one at a time.
    for (; i + 8 <= pitch; i += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, row + i, 8);
      any = any || word != 0;
      if (hash) h = (h ^ word) * core::kFnvPrime;
    }
    for (; i < pitch; ++i) {
      any = any || row[i] != 0;
      if (hash) h = (h ^ row[i]) * core::kFnvPrime;
    }
    rows_now[static_cast<std::size_t>(r)] = any ? 1 : 0;
  }
  return h;
}

void HdOverlay::upload() {
  StageScope timer(stats, &FrameStats::ov_upload_ms);
  const int pitch = width * 4;
  if (!uploaded) {
    SDL_UpdateTexture(texture, nullptr, pixels.data(), pitch);
  } else {
    int r = 0;
    while (r < height) {
      // A row is sent if it holds content now or held it in the texture, so rows emptied since
      // then are overwritten with zeros.
      const auto marked = [&](int row) { return rows_now[static_cast<std::size_t>(row)] != 0 || rows_shown[static_cast<std::size_t>(row)] != 0; };
      if (!marked(r)) {
        ++r;
        continue;
      }
      const int first = r;
      while (r < height && marked(r)) ++r;
      const SDL_Rect rect{0, first, width, r - first};
      SDL_UpdateTexture(texture, &rect, pixels.data() + static_cast<std::size_t>(first) * static_cast<std::size_t>(pitch), pitch);
    }
  }
  rows_shown = rows_now;
  uploaded = true;
}

void HdOverlay::blit(SDL_Renderer* renderer) {
  StageScope timer(stats, &FrameStats::ov_blit_ms);
  SDL_RenderSetLogicalSize(renderer, 0, 0);
  int r = 0;
  while (r < height) {
    if (rows_shown[static_cast<std::size_t>(r)] == 0) {
      ++r;
      continue;
    }
    const int first = r;
    int last = r;
    // Marked rows up to kBridgeRows apart join one rectangle: rows 10 and 20 give one copy of rows
    // 10 to 20, while rows 10 and 30 give two copies, since the search stops 17 rows past the last
    // marked row.
    for (int next = r + 1; next < height && next - last <= kBridgeRows; ++next) {
      if (rows_shown[static_cast<std::size_t>(next)] != 0) last = next;
    }
    const SDL_Rect rect{0, first, width, last - first + 1};
    SDL_RenderCopy(renderer, texture, &rect, &rect);
    r = last + 1;
  }
}

void HdOverlay::end(SDL_Renderer* renderer, int logical_width, int logical_height) {
  if (texture == nullptr || width <= 0 || height <= 0) return;
  // A skipped pass keeps the texture as it is and still copies its rows.
  if (skipped) {
    if (stats_on()) ++stats->ov_skipped;
  } else {
    const bool verify = render_switches.overlay_verify;
    bool do_upload = true;
    if (stats_on() || verify) {
      std::uint64_t hash = 0;
      {
        StageScope timer(stats, &FrameStats::ov_hash_ms);
        hash = scan_rows(true);
      }
      if (verify && key_unchanged && uploaded && hash != content_hash) {
        std::fputs("overlay-verify: a key claimed UNCHANGED but the drawn bytes differ -- that key is missing an input.\n", stderr);
      }
      // An equal hash means the texture already holds these bytes, so the upload is saved.
      if (uploaded && hash == content_hash) {
        do_upload = false;
        if (stats_on()) ++stats->ov_skipped;
      } else {
        content_hash = hash;
      }
    } else {
      // Without statistics or verification the rows are still scanned for their marks, and every
      // pass uploads.
      StageScope timer(stats, &FrameStats::ov_hash_ms);
      scan_rows(false);
    }
    if (do_upload) upload();
  }
  blit(renderer);
  SDL_RenderSetLogicalSize(renderer, logical_width, logical_height);
}

}  // namespace vardoke::presentation
