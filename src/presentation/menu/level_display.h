#pragma once
// The display a level is drawn on, and the one in-place rebuild that applied settings go through:
// the platform level's pause, the arena's pause and the title menu alike. The session owns the
// window, renderer and audio system and rebuilds them (`Pipeline::apply_settings`); what the owner
// made on the old renderer is released first and made again after. A level's owner keeps its
// surface here; the title menu has none and makes only its own textures again.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "presentation/display/level_surface.h"
#include "presentation/menu/display_settings.h"
#include "presentation/play/game_options.h"
#include "presentation/play/pipeline.h"

namespace vardoke::presentation {

class SettingsFlow;
class StagingBindings;

class LevelDisplay {
 public:
  // With `with_surface` the display keeps a LevelSurface (made by `recreate_surface`); without, a
  // rebuild makes none. Both references outlive the display.
  LevelDisplay(const Pipeline& pipeline, const GameOptions& options, bool with_surface = true);
  ~LevelDisplay();
  LevelDisplay(const LevelDisplay&) = delete;
  LevelDisplay& operator=(const LevelDisplay&) = delete;

  // A new surface over the pipeline's window and renderer for the options' mode, at the scale it
  // really runs at, with no logical size of its own; the old one is destroyed first.
  void recreate_surface();
  // The surface destroyed (its verification summary printed when verifying).
  void release_surface();

  // Reads the level (or whatever the owner shows) again for the new mode, given whether the new
  // surface has HD text; false ends the owner's run.
  using Reload = std::function<bool(bool hd_text)>;
  // Applies the settings (and the aspect, when given) in place: the owner's drawings and the surface
  // go, the session applies, the bindings learn what runs, the surface, the reload and the owner's
  // drawings come back. 0 failed (a failed apply writes the flow's previous values back), 1 rebuilt,
  // 2 rebuilt with the audio system reopened.
  [[nodiscard]] int rebuild(const DisplaySettings& settings, const std::optional<std::string>& aspect,
                            const Reload& reload);

  std::unique_ptr<LevelSurface> surface;
  // What the owner draws with on the renderer (a view, textures): released before a rebuild and
  // made again after it. Either may be empty.
  std::function<void()> release_drawing;
  std::function<void()> make_drawing;
  // The settings owner's bindings and flow; either may be null (nothing to tell).
  StagingBindings* bindings = nullptr;
  SettingsFlow* flow = nullptr;

 private:
  const Pipeline& pipeline_;
  const GameOptions& options_;
  bool with_surface_;
};

}  // namespace vardoke::presentation
