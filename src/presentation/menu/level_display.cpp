/*
 * Keeps the surface a level is drawn on and drives the one in-place rebuild that applied settings
 * go through. The rebuild tears things down in a fixed order: first the owner's drawings, then the
 * surface, both before the session's apply may replace the renderer. After a successful apply it
 * tells the bindings what now runs, makes the surface again when the display keeps one, reloads
 * the owner's content, and lets the owner remake its drawings. The owner sets the surface, the
 * drawing callbacks, the bindings and the flow as public fields; the pipeline and options are held
 * by reference.
 */
#include "presentation/menu/level_display.h"

#include <SDL.h>

#include <cstdio>

#include "presentation/display/display_switches.h"
#include "presentation/display/exe_dir.h"
#include "presentation/display/window.h"
#include "presentation/menu/settings_flow.h"
#include "presentation/menu/staging_bindings.h"

namespace vardoke::presentation {

LevelDisplay::LevelDisplay(const Pipeline& pipeline, const GameOptions& options, bool with_surface)
    : pipeline_(pipeline), options_(options), with_surface_(with_surface) {}

LevelDisplay::~LevelDisplay() { release_surface(); }

void LevelDisplay::recreate_surface() {
  const DisplayHandles& display = *pipeline_.display;
  // The mode and the scale come from the options as they stand now, so a rebuild must apply the
  // settings before it calls this.
  const bool hd = hd_output_active(options_.enhanced, options_.hd_profile);
  const int scale = effective_render_scale(options_.enhanced, options_.hd_profile, options_.render_scale);
  // When the pipeline has no switches, the font override is empty.
  const std::string font_override = pipeline_.switches != nullptr ? pipeline_.switches->font : std::string();
  // No logical size of its own: the view sets it.
  release_level_surface(surface, std::make_unique<LevelSurface>(display.window, display.renderer, hd, scale,
                                                                options_.hd_profile, options_.hd_font_file, 0, 0,
                                                                exe_dir(), font_override));
}

void LevelDisplay::release_surface() { release_level_surface(surface); }

int LevelDisplay::rebuild(const DisplaySettings& settings, const std::optional<std::string>& aspect,
                          const Reload& reload) {
  // This is the start time for the duration that the success line prints.
  const Uint32 start_ms = SDL_GetTicks();
  // Compared before the apply changes the options.
  const bool audio_changed =
      settings.music_device != options_.music_device || settings.sfx_backend != options_.sfx_backend;
  // Whatever was made on the renderer the apply may replace goes first: the drawings, then the surface.
  if (release_drawing) release_drawing();
  release_surface();
  // A missing apply callback fails the same way as a refused apply. The drawings and surface are
  // already gone at this point, so returning 0 leaves the owner nothing to draw with.
  if (!pipeline_.apply_settings || !pipeline_.apply_settings(settings, aspect)) {
    // Settings whose rebuild ended the run are not kept for the next one.
    if (flow != nullptr) flow->persist_previous();
    std::fprintf(stderr, "display: could not rebuild the window\n");
    return 0;
  }
  if (bindings != nullptr) {
    // The aspect is recorded only when one was given, so a rebuild without one keeps the previous
    // running aspect.
    if (aspect) bindings->running_aspect = *aspect;
    SDL_Window* window = pipeline_.display != nullptr ? pipeline_.display->window : nullptr;
    // The window passed here is null when the pipeline has no display.
    bindings->sync_running(pipeline_.audio_system(), window, settings);
  }
  if (with_surface_) recreate_surface();
  // The reload is told false when no surface exists. A refused reload returns 0 before the owner's
  // drawings are made again.
  if (reload && !reload(surface != nullptr && surface->text_loaded())) return 0;
  if (make_drawing) make_drawing();
  // Only a display that keeps a surface logs the rebuild.
  if (surface != nullptr) {
    std::fprintf(stderr, "display: rebuilt in place at scale %d%s (%u ms)\n", surface->scale,
                 audio_changed ? ", audio reopened" : "", static_cast<unsigned>(SDL_GetTicks() - start_ms));
  }
  return audio_changed ? 2 : 1;
}

}  // namespace vardoke::presentation
