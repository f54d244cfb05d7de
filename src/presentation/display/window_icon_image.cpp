/*
 * Turns the built-in PNG into the window icon: stb_image decodes it to RGBA, reduce_icon averages
 * square blocks down to kWindowIconSide a side, and one process-wide slot keeps the result.
 * prepare_window_icon may start the decode on a std::async thread, and window_icon_image takes
 * that result, or decodes in place when nothing was started, then stores it for every later
 * window. Both run under the slot's mutex, so the helper is started at most once and its future is
 * read at most once.
 */
#include "presentation/display/window_icon_image.h"

#include <future>
#include <memory>
#include <mutex>
#include <system_error>

#include <stb_image.h>

#include "presentation/display/window_icon.h"

namespace vardoke::presentation {
namespace {

// Deleter that hands the decoded pixels back to stbi_image_free when the unique_ptr lets go of
// them, on the early return too.
struct StbPixels {
  void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

// The icon is prepared once per process and kept for every window made after it.
struct IconSlot {
  std::mutex mutex;
  std::future<IconImage> pending;
  std::unique_ptr<IconImage> image;
};

// A function-local static, so the slot is built on first use whichever thread gets there first.
IconSlot& icon_slot() {
  static IconSlot slot;
  return slot;
}

}  // namespace

IconImage reduce_icon(const std::vector<std::uint8_t>& rgba, int width, int height, int factor) {
  IconImage out;
  // Rejects a factor that does not tile the picture exactly: a width of 1024 with factor 3 leaves
  // a column over, and the result is an empty image.
  if (factor < 1 || width < 1 || height < 1 || width % factor != 0 || height % factor != 0) return out;
  if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) return out;
  out.width = width / factor;
  out.height = height / factor;
  out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4u);
  const std::uint64_t cells = static_cast<std::uint64_t>(factor) * static_cast<std::uint64_t>(factor);
  for (int oy = 0; oy < out.height; ++oy) {
    for (int ox = 0; ox < out.width; ++ox) {
      std::uint64_t sum[4] = {0, 0, 0, 0};
      for (int y = oy * factor; y < (oy + 1) * factor; ++y) {
        const std::uint8_t* p =
            rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(ox) * static_cast<std::size_t>(factor)) * 4u;
        for (int x = 0; x < factor; ++x, p += 4) {
          // Colour is summed weighted by alpha, so a fully transparent pixel adds nothing; sum[3]
          // collects the total weight.
          for (int c = 0; c < 3; ++c) sum[c] += static_cast<std::uint64_t>(p[c]) * p[3];
          sum[3] += p[3];
        }
      }
      std::uint8_t* o = out.rgba.data() + (static_cast<std::size_t>(oy) * static_cast<std::size_t>(out.width) +
                                           static_cast<std::size_t>(ox)) * 4u;
      // Dividing by the alpha total undoes the weighting, with rounding: red 200 at alpha 255
      // beside red 0 at alpha 0 gives (51000 + 127) / 255 = 200, not 100. A block with no alpha at
      // all is black.
      for (int c = 0; c < 3; ++c) o[c] = sum[3] == 0 ? 0 : static_cast<std::uint8_t>((sum[c] + sum[3] / 2) / sum[3]);
      // Alpha is the plain rounded mean over all factor*factor cells: a 2x2 block with one opaque
      // pixel gives (255 + 2) / 4 = 64.
      o[3] = static_cast<std::uint8_t>((sum[3] + cells / 2) / cells);
    }
  }
  return out;
}

IconImage decode_window_icon(int side) {
  int w = 0;
  int h = 0;
  int channels = 0;
  std::unique_ptr<stbi_uc, StbPixels> pixels(stbi_load_from_memory(
      kWindowIconPng, static_cast<int>(kWindowIconPngSize), &w, &h, &channels, 4));
  if (!pixels || w < 1 || h < 1) return {};
  std::vector<std::uint8_t> rgba(pixels.get(), pixels.get() + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
  // Only a square picture larger than side, and divisible by it, is reduced: 1024 and 256 give
  // factor 4. Every other case uses factor 1 and returns the picture unchanged.
  const int factor = side >= 1 && w == h && w > side && w % side == 0 ? w / side : 1;
  return reduce_icon(rgba, w, h, factor);
}

void prepare_window_icon() {
  IconSlot& slot = icon_slot();
  const std::lock_guard<std::mutex> lock(slot.mutex);
  if (slot.image || slot.pending.valid()) return;
  try {
    // std::launch::async asks for a new thread; when none can start, the std::system_error is
    // caught below and the slot stays empty.
    slot.pending = std::async(std::launch::async, [] { return decode_window_icon(kWindowIconSide); });
  } catch (const std::system_error&) {
    // No helper thread: the window decodes the icon itself.
  }
}

const IconImage& window_icon_image() {
  IconSlot& slot = icon_slot();
  const std::lock_guard<std::mutex> lock(slot.mutex);
  if (!slot.image) {
    // get() waits for the helper and leaves the future invalid, so prepare_window_icon will not
    // start it again; from then on the stored image answers every call.
    slot.image = std::make_unique<IconImage>(slot.pending.valid() ? slot.pending.get()
                                                                  : decode_window_icon(kWindowIconSide));
  }
  return *slot.image;
}

}  // namespace vardoke::presentation
