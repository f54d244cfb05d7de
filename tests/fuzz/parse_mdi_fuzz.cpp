#include <cstddef>
#include <cstdint>
#include <span>

#include "presentation/audio/mdi_song.h"
#include "presentation/audio/opl_music_player.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto song = vardoke::presentation::parse_mdi(bytes);
  if (!song.valid && (!song.events.empty() || song.division != 0)) __builtin_trap();
  if (song.events.size() > size) __builtin_trap();
  // The player must take whatever the parser gives, looping or not, and come back from every call.
  // Short calls: the chip's emulation costs the same for every input, and what the song's events
  // reach does not depend on how much sound follows them.
  constexpr int kFrames = 16;
  static vardoke::presentation::OplMusicPlayer player(8000);
  std::int16_t out[2 * kFrames];
  for (const bool looping : {false, true}) {
    player.looping = looping;
    (void)player.load(bytes);
    for (int call = 0; call < 3; ++call) {
      if (player.render(kFrames, out) > kFrames) __builtin_trap();
    }
  }
  return 0;
}
