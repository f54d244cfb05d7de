#pragma once
// The display surface of a play screen: the window and renderer it draws to (not owned), the
// streaming textures frames are uploaded into (the 320-wide picture and a wider widescreen canvas),
// the TrueType text and HD overlay of HD mode, and per-texture upload records that make uploading
// only the changed rectangles of a canvas safe. Also answers the save notice.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "presentation/level/save_toast.h"
#include "presentation/display/frame_stats.h"
#include "presentation/display/hd_overlay.h"
#include "presentation/render/hd_text.h"
#include "presentation/render/hud_layout.h"
#include "presentation/render/render_target.h"
#include "systems/systems_state.h"

namespace vardoke::presentation {

struct LogicalSize {
  SDL_Renderer* renderer = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// What a texture last received: the canvas whose whole content it holds (null: none) and, while
// dirty verification is on, a copy of its bytes.
struct UploadRecord {
  const void* last_source = nullptr;
  std::vector<std::uint8_t> verify_copy;
  bool valid = false;
};

class LevelSurface {
 public:
  // Loads the font in HD mode (a missing font is reported and HD text stays off) and makes the main
  // texture. `font_dir` is where the "fonts" folder is looked for (the program's folder).
  // `font_override` is a font file that wins over the named one (VARDOKE_FONT), or empty.
  LevelSurface(SDL_Window* window, SDL_Renderer* renderer, bool hd, int scale, std::string hd_profile,
               const std::string& font_file, int logical_width, int logical_height, const std::string& font_dir,
               const std::string& font_override = {});
  ~LevelSurface();
  LevelSurface(const LevelSurface&) = delete;
  LevelSurface& operator=(const LevelSurface&) = delete;

  // Whole upload of a native frame (upscaled first when s > 1) or of a texture-sized one. Null, with
  // one "video:" line, when the pixels have neither size.
  SDL_Texture* upload_frame(const std::vector<std::uint8_t>& pixels, int native_width, bool already_scaled);
  // Records a whole upload the caller made itself.
  void remember_upload(SDL_Texture* texture, const void* bytes, std::size_t length, const void* source);
  // Uploads the rectangles of a texture-sized canvas when the texture already holds the previous
  // picture of the same source, else the whole canvas. False, with one "video:" line, for a canvas
  // of another size.
  bool upload_dirty(const std::vector<std::uint8_t>& canvas, int native_width, const std::vector<PixelRect>* rects,
                    const void* source);
  // With dirty verification on: compares the texture's kept copy with the full canvas.
  void verify_dirty(const std::vector<std::uint8_t>& canvas, int native_width);
  // The wide texture for this native width, made (and its record reset) when the width changed.
  SDL_Texture* wide_texture(int native_width);
  // The 320-wide picture at logical x * s inside a wider logical area.
  void draw_main_texture(int x);
  // "Saved", "Save failed" or null.
  const char* toast_text() const;
  // The HD status line with the save notice; none without HD text.
  std::optional<EnhancedHudLayout> hd_hud_layout(const systems::SystemsState& state);

  bool text_loaded() const { return hd && text.loaded(); }
  SDL_Texture* texture_for(int native_width) { return native_width == 320 ? main_texture : wide_texture(native_width); }

  SDL_Window* window;
  SDL_Renderer* renderer;
  bool hd;
  int scale;
  std::string hd_profile;
  HdText text;
  HdOverlay overlay;
  LogicalSize logical;
  SDL_Texture* main_texture = nullptr;
  SDL_Texture* wide_texture_ = nullptr;
  int wide_width = 0;
  UploadRecord main_upload;
  UploadRecord wide_upload;
  bool dirty_verify = false;
  std::uint32_t verify_checked = 0;
  std::uint32_t verify_mismatches = 0;
  std::uint32_t verify_partial = 0;
  FrameStats* stats = nullptr;
  const SaveToast* toast = nullptr;

 private:
  UploadRecord& record_for(SDL_Texture* texture) { return texture == main_texture ? main_upload : wide_upload; }
  std::size_t texture_bytes(int native_width) const;
  void upload_whole(SDL_Texture* texture, const std::vector<std::uint8_t>& canvas, int native_width, const void* source);
};

// Replaces the owned surface (with another or with none), destroying the old one first.
void release_level_surface(std::unique_ptr<LevelSurface>& owner, std::unique_ptr<LevelSurface> next = nullptr);

}  // namespace vardoke::presentation
