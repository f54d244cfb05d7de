#pragma once
// Which archive member holds a level's music.
namespace vardoke::presentation {

// By internal level: null for a level without music.
const char* level_music_file(int internal_level);

}  // namespace vardoke::presentation
