#pragma once
// The first-run screen for a system without message boxes: the missing-files text in large type on a
// full-screen window until any button is pressed (VARDOKE_NOFILES_SHOT=FILE saves the picture instead).
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "presentation/render/hd_text.h"

namespace vardoke::app {

// The UTF-8 text with the dashes as "-", the ellipsis as "..." and every other non-ASCII character
// (and a cut-off sequence at the end) dropped: the screen's face may lack them.
std::string fold_to_ascii(const std::string& text);

// The screen's lines: a heading, where to copy the files, the missing-files report, how to leave.
std::vector<std::string> missing_files_screen_lines(const std::filesystem::path& game_dir,
                                                    const std::string& missing_report);

// Centred lines in NotoSans on the dark background of a w x h RGBA picture, sized to the height and
// shrunk so that the widest line fits nine tenths of the width.
std::vector<std::uint8_t> draw_centered_lines(presentation::HdText& face, const std::vector<std::string>& lines, int width,
                                              int height);

// Shows the texture until a key, mouse, controller or touch press more than 700 ms in, a window
// close, or two minutes.
void wait_for_any_button(SDL_Renderer* renderer, SDL_Texture* texture);

// True when the screen was shown (or saved). Starts and stops the video subsystem itself.
bool show_missing_files_window(const std::vector<std::string>& lines);

}  // namespace vardoke::app
