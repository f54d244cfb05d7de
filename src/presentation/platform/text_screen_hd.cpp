/*
 * Builds the HD side of a text screen and runs a screen's body with it. make_text_screen_hd wraps
 * an upscaler and a RowsPresenter into callbacks. Each present pumps window events, uploads a
 * canvas of the output size to the main texture, draws the rows on the HD overlay with
 * draw_hd_rows, saves a numbered shot, presents and paces. run_text_screen names the screen
 * presenter's shots after the screen only while the body runs, so its classic frames and its HD
 * frames share that name.
 */
#include "presentation/platform/text_screen_hd.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "presentation/display/opaque_texture.h"
#include "enhance/hd_profiles.h"
#include "enhance/upscale.h"
#include "presentation/display/present.h"
#include "presentation/display/tick_pacer.h"
#include "presentation/display/window.h"
#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation {
namespace {

constexpr std::int32_t kGapNative = 16;
constexpr formats::Rgb kRowColour{235, 235, 235};

// True only for a non-empty buffer of whole RGBA pixels in which every pixel equals the first; a
// size that is not a multiple of 4 counts as not one colour.
bool one_colour(const std::vector<std::uint8_t>& rgba) {
  if (rgba.size() < 4 || rgba.size() % 4 != 0) return false;
  for (std::size_t i = 4; i < rgba.size(); i += 4) {
    if (!std::equal(rgba.begin(), rgba.begin() + 4, rgba.begin() + static_cast<std::ptrdiff_t>(i))) return false;
  }
  return true;
}

// Every profile upscales a picture of one colour to that colour: the loading screen's black canvas is
// filled at once instead of waiting on the upscalers, which the level's warm-up keeps busy then.
std::vector<std::uint8_t> upscale_screen(const std::vector<std::uint8_t>& pixels, int scale, const std::string& profile) {
  // The shortcut needs a full native picture, a scale of at least 2 and a known profile; anything
  // else, including an unknown profile, goes to upscale_rgba.
  const std::size_t native = static_cast<std::size_t>(kNativeWidth) * kNativeHeight * 4u;
  if (scale >= 2 && pixels.size() == native && enhance::find_hd_profile(profile) != nullptr && one_colour(pixels)) {
    std::vector<std::uint8_t> out(native * static_cast<std::size_t>(scale) * static_cast<std::size_t>(scale));
    for (std::size_t i = 0; i < out.size(); i += 4) std::copy(pixels.begin(), pixels.begin() + 4, out.begin() + static_cast<std::ptrdiff_t>(i));
    return out;
  }
  return enhance::upscale_rgba(pixels, kNativeWidth, kNativeHeight, scale, profile);
}

// The present of one HD text-screen frame, with its own shot counter.
struct RowsPresenter {
  TextScreenDeps deps;
  std::string dump_folder;
  const char* dump_name;
  std::int32_t counter = 0;
  // Frames keep a deadline a tick apart: the present's own cost is not added to the wait.
  std::optional<TickPacer> pacer;

  bool operator()(const std::vector<std::uint8_t>& canvas, std::int32_t w, std::int32_t h,
                  const std::vector<HdTextRow>& rows) {
    // A closed window ends the screen with false; without a renderer the frame is accepted, but
    // nothing is drawn, shot or paced.
    if (!pump_window_events(deps.window)) return false;
    if (deps.renderer == nullptr) return true;
    SDL_Texture* texture = nullptr;
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
    // The canvas is uploaded only when it is exactly the output size; an empty canvas, as the
    // tally passes, or a mismatched one renders with no texture under the rows.
    if (!canvas.empty() && deps.main_texture != nullptr && canvas.size() == bytes && w == kNativeWidth * deps.scale) {
      update_opaque_texture(deps.main_texture, nullptr, canvas.data(), kNativeWidth * deps.scale * 4);
      // The level surface is told what the main texture now holds.
      if (deps.surface != nullptr) deps.surface->remember_upload(deps.main_texture, canvas.data(), canvas.size(), nullptr);
      texture = deps.main_texture;
    }
    render_screen_texture(deps.renderer, texture, nullptr);
    int ow = 0;
    int oh = 0;
    // The rows are drawn only when the overlay can start a pass; end then restores the logical
    // size kept in deps.
    if (!rows.empty() && deps.overlay != nullptr && deps.text != nullptr &&
        deps.overlay->begin(deps.renderer, *deps.text, &ow, &oh, 0)) {
      draw_hd_rows(*deps.text, {&deps.overlay->pixels, ow, oh}, rows);
      deps.overlay->end(deps.renderer, deps.logical.width, deps.logical.height);
    }
    // A failed shot ends the screen with false before the frame is presented.
    if (!save_numbered_shot(deps.renderer, dump_folder.c_str(), dump_name, counter)) return false;
    present_renderer(deps.renderer);
    if (!deps.unthrottled && deps.frame_ms > 0) {
      // The pacer is created at the first paced frame, so the first deadline falls a tick after it
      // and not after the screen was built; between_frames runs before the sleep, in time that
      // would otherwise be idle.
      if (!pacer) pacer.emplace();
      if (deps.between_frames) deps.between_frames();
      pacer->sleep_until_deadline();
    }
    return true;
  }
};

}  // namespace

void draw_hd_rows(HdText& text, const Canvas& canvas, const std::vector<HdTextRow>& rows) {
  const std::int32_t w = canvas.width;
  const std::int32_t h = canvas.height;
  std::int32_t label = 0;
  // The label column is as wide as the widest of the three labels, whether or not these rows use
  // them.
  for (const char* s : {"BONUS:", "LIFE:", "SCORE:"}) label = std::max(label, text.text_width(s));
  // The gap is 16 native columns scaled to the canvas and rounded: on a canvas 1280 wide, 1280 *
  // 16 / 320 = 64.
  const auto gap = static_cast<std::int32_t>(static_cast<double>(w) * kGapNative / kNativeWidth + 0.5);
  std::int32_t value = text.text_width("888888");
  for (const HdTextRow& row : rows) {
    if (row.align == HdTextRow::Value || row.align == HdTextRow::ReserveOnly) value = std::max(value, text.text_width(row.text));
  }
  // Centres label, gap and value as one block and gives the labels' right edge: with w 1280,
  // labels 120, gap 64 and values 200, edge = 640 - 192 + 120 = 568, and the values start at 632.
  const std::int32_t edge = w / 2 - (value + gap + label) / 2 + label;
  const std::int32_t value_x = edge + gap;
  for (const HdTextRow& row : rows) {
    if (row.align == HdTextRow::ReserveOnly) continue;
    // The native y is scaled and rounded: at a height of 800, y 96 becomes 384.
    const auto y = static_cast<std::int32_t>(static_cast<double>(h) / kNativeHeight * row.y + 0.5);
    const std::int32_t width = text.text_width(row.text);
    std::int32_t x = w / 2 - width / 2;
    if (row.align == HdTextRow::Label) x = edge - width;
    if (row.align == HdTextRow::Value) x = value_x;
    text.draw_text(canvas, x, y, row.text, kRowColour);
  }
}

TextScreenHd make_text_screen_hd(const TextScreenDeps& deps, const std::string& dump_folder, const char* dump_name) {
  TextScreenHd screen;
  screen.text = deps.text;
  screen.scale = deps.scale;
  screen.upscale = [scale = deps.scale, profile = deps.profile](const std::vector<std::uint8_t>& pixels) {
    return upscale_screen(pixels, scale, profile);
  };
  // The shot counter lives with the callback, one per screen.
  auto rows = std::make_shared<RowsPresenter>(RowsPresenter{deps, dump_folder, dump_name, 0, std::nullopt});
  screen.present_rows = [rows](const std::vector<std::uint8_t>& canvas, std::int32_t w, std::int32_t h,
                               const std::vector<HdTextRow>& shown) { return (*rows)(canvas, w, h, shown); };
  return screen;
}

bool run_text_screen(ScreenPresenter& presenter, const TextScreenDeps& deps, bool hd, const std::string& dump_folder,
                     const char* dump_name, const std::function<bool(const TextScreenHd&)>& body) {
  // Without hd the screen stays empty and its active() is false, so the body takes the classic
  // path.
  const TextScreenHd screen = hd ? make_text_screen_hd(deps, dump_folder, dump_name) : TextScreenHd{};
  presenter.dump_folder = dump_folder;
  presenter.dump_name = dump_name;
  presenter.dump_counter = 0;
  const bool result = body(screen);
  // Clearing the folder keeps frames presented after the body from being photographed under this
  // screen's name.
  presenter.dump_folder.clear();
  return result;
}

}  // namespace vardoke::presentation
