/*
 * Shows the missing-files text in a full-screen window when no message box can be shown.
 * missing_files_screen_lines builds ASCII-only lines, draw_centered_lines renders them into an
 * RGBA buffer with a Noto Sans face, and show_missing_files_window puts that buffer on screen and
 * waits for a button. When VARDOKE_NOFILES_SHOT is set, the image is saved to that file instead of
 * waiting. The video and joystick subsystems are started and quit within the one call.
 */
#include "app/missing_files_window.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "presentation/display/exe_dir.h"
#include "presentation/display/image_files.h"
#include "presentation/display/window.h"

namespace vardoke::app {
namespace {

constexpr formats::Rgb kBackground{18, 16, 24};
constexpr formats::Rgb kHeading{255, 196, 64};
constexpr formats::Rgb kText{220, 220, 228};
constexpr const char* kFace = "NotoSans-Regular.ttf";
// After two minutes without a press, the window closes on its own.
constexpr Uint32 kLongestWaitMs = 120000;
// Button presses in the first 0.7 seconds do not end the wait.
constexpr Uint32 kHeldKeyGraceMs = 700;
constexpr int kEventWaitMs = 100;

// UTF-8 continuation bytes, 10xxxxxx.
bool is_continuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

bool is_button_press(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_JOYBUTTONDOWN:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_FINGERDOWN:
      return true;
    default:
      return false;
  }
}

struct RendererDeleter {
  void operator()(SDL_Renderer* r) const {
    presentation::release_prescale_texture(r);
    SDL_DestroyRenderer(r);
  }
};
struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

}  // namespace

// Keeps ASCII and turns the UTF-8 em dash and en dash into "-" and the ellipsis into "...". Every
// other multi-byte character is dropped with its continuation bytes, so "café" becomes "caf".
std::string fold_to_ascii(const std::string& text) {
  std::string out;
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = at(i);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // The i + 2 < size test makes sure both trailing bytes exist before they are read.
    if (c == 0xE2 && i + 2 < text.size() && at(i + 1) == 0x80) {
      const unsigned char last = at(i + 2);
      if (last == 0x94 || last == 0x93 || last == 0xA6) {
        out += last == 0xA6 ? "..." : "-";
        i += 3;
        continue;
      }
    }
    // Skips the lead byte and its continuation bytes; a stray continuation byte is dropped the
    // same way.
    ++i;
    while (i < text.size() && is_continuation(at(i))) ++i;
  }
  return out;
}

std::vector<std::string> missing_files_screen_lines(const std::filesystem::path& game_dir,
                                                    const std::string& missing_report) {
  std::error_code error;
  // If the path cannot be made absolute it is shown as given; otherwise ".." parts are folded
  // away.
  std::filesystem::path shown = std::filesystem::absolute(game_dir, error);
  shown = error ? game_dir : shown.lexically_normal();
  std::vector<std::string> lines{"Vardoke - game files needed", "", "Copy your own Flintvale (1991) game files into:",
                                 fold_to_ascii(shown.string()), ""};
  std::size_t start = 0;
  // Splits the report at newlines. Empty lines are skipped, so a trailing newline adds no line.
  while (start <= missing_report.size()) {
    std::size_t end = missing_report.find('\n', start);
    if (end == std::string::npos) end = missing_report.size();
    if (end > start) lines.push_back(fold_to_ascii(missing_report.substr(start, end - start)));
    start = end + 1;
  }
  lines.insert(lines.end(), {"", "Retroshelf's \"Flintvale 1+2\" works; so do the original DOS files.", "",
                             "Press any button to exit."});
  return lines;
}

std::vector<std::uint8_t> draw_centered_lines(presentation::HdText& face, const std::vector<std::string>& lines, int width,
                                              int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = kBackground.r;
    pixels[i + 1] = kBackground.g;
    pixels[i + 2] = kBackground.b;
    pixels[i + 3] = 255;
  }
  // The font size is height/34 with a floor of 8: 720 rows give 21 px. If the widest line is over
  // 90% of the width, the size shrinks in proportion. For example, room 1152 (width 1280) with a
  // widest line of 1500 gives 21*1152/1500 = 16.
  int size = std::max(8, height / 34);
  face.set_pixel_size(size);
  // Starting at 1 keeps the later division away from zero.
  int widest = 1;
  for (const std::string& line : lines) widest = std::max(widest, face.text_width(line));
  const int room = width * 9 / 10;
  if (widest > room) {
    // The multiplication is done in 64 bits so that size*room cannot overflow.
    size = std::max(8, static_cast<int>(static_cast<std::int64_t>(size) * room / widest));
    face.set_pixel_size(size);
  }
  const int n = static_cast<int>(lines.size());
  const presentation::Canvas canvas{&pixels, width, height};
  // Each line takes 2*size rows and the block is centred vertically. For example, h=720, size 21
  // and 10 lines give (720-420)/2 + 31 = 181 for the first line.
  int y = (height - 2 * size * n) / 2 + (3 * size) / 2;
  for (int i = 0; i < n; ++i, y += 2 * size) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    // Each line is centred across the width; only the first line uses the heading colour.
    face.draw_text(canvas, (width - face.text_width(line)) / 2, y, line, i == 0 ? kHeading : kText);
  }
  return pixels;
}

void wait_for_any_button(SDL_Renderer* renderer, SDL_Texture* texture) {
  std::vector<SDL_Joystick*> sticks;
  // Every joystick is opened so that its button presses arrive as events; all of them are closed
  // when the wait ends.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_Joystick* stick = SDL_JoystickOpen(i)) sticks.push_back(stick);
  }
  const Uint32 start = SDL_GetTicks();
  bool done = false;
  // The texture is redrawn on each pass. Each wait lasts at most 100 ms and returns 0 when it
  // times out.
  while (!done && SDL_GetTicks() - start < kLongestWaitMs) {
    presentation::render_screen_texture(renderer, texture, nullptr);
    SDL_RenderPresent(renderer);
    SDL_Event event;
    int got = SDL_WaitEventTimeout(&event, kEventWaitMs);
    // Drains every queued event. SDL_QUIT ends the wait at once, even within the grace period.
    while (got != 0 && !done) {
      if (event.type == SDL_QUIT) done = true;
      if (is_button_press(event) && SDL_GetTicks() - start > kHeldKeyGraceMs) done = true;
      if (!done) got = SDL_WaitEventTimeout(&event, kEventWaitMs);
    }
  }
  for (SDL_Joystick* stick : sticks) SDL_JoystickClose(stick);
}

bool show_missing_files_window(const std::vector<std::string>& lines) {
  // If video cannot start, the function returns false and nothing is shown.
  if (!presentation::init_video(SDL_INIT_JOYSTICK)) return false;
  bool shown = false;
  {
    std::unique_ptr<SDL_Window, WindowDeleter> window(SDL_CreateWindow(
        "Vardoke", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, SDL_WINDOW_FULLSCREEN_DESKTOP));
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
    if (window) {
      // A vsync renderer is tried first, then any renderer.
      renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_PRESENTVSYNC));
      if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, 0));
    }
    int w = 0;
    int h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer.get(), &w, &h);
    presentation::HdText face;
    // The output size is the renderer's pixel size, so the text is laid out for the full desktop
    // resolution.
    if (w > 0 && h > 0 && presentation::load_hd_font(face, presentation::exe_dir(), 1, kFace)) {
      const std::vector<std::uint8_t> image = draw_centered_lines(face, lines, w, h);
      if (const char* shot = std::getenv("VARDOKE_NOFILES_SHOT")) {
        // In shot mode, "shown" means the image file was written; no window wait happens.
        shown = presentation::save_rgba_image(image.data(), w, h, shot);
      } else {
        std::unique_ptr<SDL_Texture, TextureDeleter> texture(
            SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h));
        if (texture) {
          // The pitch is w*4 bytes, matching the RGBA buffer; ABGR8888 is read as R, G, B, A bytes
          // on little-endian machines.
          SDL_UpdateTexture(texture.get(), nullptr, image.data(), w * 4);
          wait_for_any_button(renderer.get(), texture.get());
          shown = true;
        }
      }
    }
  }
  // Quit runs even when the window or renderer failed, undoing the video and joystick start above.
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
  return shown;
}

}  // namespace vardoke::app
