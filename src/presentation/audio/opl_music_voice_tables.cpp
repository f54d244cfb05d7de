#include "presentation/audio/opl_music_voices.h"

namespace vardoke::presentation {

const std::array<OplVoice, kOplMusicChannels> kOplMusicVoices = {{
    {0, 3, 0x00},    // melodic, chip channel 0
    {1, 4, 0x00},    // melodic, chip channel 1
    {2, 5, 0x00},    // melodic, chip channel 2
    {6, 9, 0x00},    // melodic, chip channel 3
    {7, 10, 0x00},   // melodic, chip channel 4
    {8, 11, 0x00},   // melodic, chip channel 5
    {12, 15, 0x10},  // bass drum
    {16, -1, 0x08},  // snare drum
    {14, -1, 0x04},  // tom-tom
    {17, -1, 0x02},  // top cymbal
    {13, -1, 0x01},  // hi-hat
}};

const std::array<OplOperator, 18> kOplMusicOperators = {{
    {0, 0, false},  {1, 1, false},  {2, 2, false},  {3, 0, true},   {4, 1, true},   {5, 2, true},
    {8, 3, false},  {9, 4, false},  {10, 5, false}, {11, 3, true},  {12, 4, true},  {13, 5, true},
    {16, 6, false}, {17, 7, false}, {18, 8, false}, {19, 6, true},  {20, 7, true},  {21, 8, true},
}};

}  // namespace vardoke::presentation
