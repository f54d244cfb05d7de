#pragma once
// The folder of the running program, where the files it ships with lie beside it ("fonts",
// "mt32-roms", "soundfonts"): never the working folder, which is wherever the player started it.
#include <string>

namespace vardoke::core {

// The folder of the program's executable without a trailing separator; empty when the system does
// not tell.
std::string program_folder();

}  // namespace vardoke::core
