/*
 * Carries out the pause hotkeys over the shared state the deps point into. Saving captures the
 * world and level and writes the save file; loading hands a read save to the caller's optional.
 * The public flags record what the runner should do next. The deps are copied into the service, so
 * the pointers inside them must stay valid for its life; the world and options pointers are used
 * without a null check.
 */
#include "presentation/session/pause_service.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace vardoke::presentation {

PauseService::PauseService(const MenuModel* model, const PauseServiceDeps& deps) : model_(model), deps_(deps) {}

void PauseService::save_game() {
  const SaveState save = capture_save_state(*deps_.world, deps_.level);
  const std::string& path = deps_.options->save_path;
  bool ok = false;
  // An empty path skips the write but still shows the notice, as a failure, since ok stays false.
  if (path.empty()) {
    std::fprintf(stderr, "save: no save path configured\n");
  } else {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A folder that cannot be made shows up as a failed write below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string problem;
    ok = write_save_file(path, save, problem);
    if (ok) std::fprintf(stderr, "save: game written to %s\n", path.c_str());
    else std::fprintf(stderr, "save: FAILED to write %s: %s\n", path.c_str(), problem.c_str());
  }
  SaveToast& toast = deps_.world->save_toast;
  toast.active = true;
  toast.ok = ok;
  // Without a clock the deadline is just kSaveToastMs counted from zero; the sum is cast to 32
  // bits.
  toast.until_ms = static_cast<std::int32_t>((deps_.now_ms ? deps_.now_ms() : 0) + kSaveToastMs);
  // Saving always leaves the paused state, whether the write succeeded or not.
  paused = false;
}

void PauseService::load_game() {
  const std::string& path = deps_.options->save_path;
  // Without a path nothing is read and `loaded` keeps its earlier value.
  if (path.empty()) return;
  std::string problem;
  std::optional<SaveState> save = read_save_file(path, problem);
  if (!save) {
    std::fprintf(stderr, "save: not loaded: %s\n", problem.c_str());
    return;
  }
  *deps_.loaded_save = std::move(save);
  loaded = true;
}

void PauseService::on_save_key() {
  save_game();
  if (deps_.play_sfx) deps_.play_sfx("SFX_GENERIC");
}

void PauseService::on_load_key() {
  load_game();
  // `loaded` is never cleared here, so an earlier successful load still pauses even if this one
  // failed.
  if (loaded) paused = true;
}

void PauseService::on_quit_key() {
  // The question is asked in the pause menu, which needs a model.
  if (!has_menu_model()) return;
  paused = true;
}

}  // namespace vardoke::presentation
