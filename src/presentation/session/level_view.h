#pragma once
// The presentation side of one platform level as this build has it: the world frame at scale 1,
// with the level effects, shown through one streaming texture of the level's scale; blocking
// screens (loading, fades, tally) are shown through the same texture and paced at the frame delay.
// The HUD, the HD overlay, widescreen margins, smooth motion and transitions come with the
// presenters.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "presentation/level/loaded.h"
#include "presentation/play/game_options.h"
#include "presentation/render/frame_buffer.h"
#include "presentation/render/window.h"
#include "presentation/session/level_effects.h"
#include "presentation/session/text_screens.h"

namespace vardoke::presentation {

inline constexpr std::uint32_t kFrameMs = 55;

class LevelView {
 public:
  LevelView(const DisplayHandles& display, Loaded& level, const GameOptions& options, LevelEffectState& effects);
  ~LevelView();
  LevelView(const LevelView&) = delete;
  LevelView& operator=(const LevelView&) = delete;

  // The world frame and the level effects, for the frame step's compose hook.
  void compose();
  // Shows the composed frame (the pacing is the runner's).
  void present_tick();
  // A blocking screen's frame: window events first (false when the window was closed), then shown,
  // photographed when `shots` asks and the frame delay waited unless the run is unthrottled. False
  // when the window was closed or the shots are used up.
  bool present_screen(const FrameBuffer& frame, NumberedShots* shots = nullptr);
  // The back buffer as a picture file; false when it could not be written.
  [[nodiscard]] bool save_screenshot(const std::string& path);

  const FrameBuffer& frame() const { return frame_; }
  SDL_Texture* texture() const { return texture_; }
  SDL_Renderer* renderer() const { return display_.renderer; }
  bool hd() const { return scale_ > 1; }

 private:
  void show(const FrameBuffer& frame);

  DisplayHandles display_;
  Loaded& level_;
  LevelEffectState& effects_;
  std::string profile_;
  std::int32_t scale_ = 1;
  FrameBuffer frame_;
  SDL_Texture* texture_ = nullptr;
};

}  // namespace vardoke::presentation
