/*
 * Finds the program's folder from SDL's base path, and falls back to the system's answer when SDL
 * gives none or an empty path.
 */
#include "presentation/display/exe_dir.h"

#include <SDL.h>

#include "core/program_folder.h"

namespace vardoke::presentation {

std::string exe_dir() {
  char* base = SDL_GetBasePath();
  if (base == nullptr) return core::program_folder();
  std::string dir = base;
  SDL_free(base);
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return dir.empty() ? core::program_folder() : dir;
}

}  // namespace vardoke::presentation
