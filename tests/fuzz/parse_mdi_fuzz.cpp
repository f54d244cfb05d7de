#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "presentation/audio/mdi_song.h"
#include "presentation/audio/opl_music_player.h"

using vardoke::presentation::MdiEvent;
using vardoke::presentation::MdiSong;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  // The player must take whatever the parser gives, looping or not, and come back from every call.
  // Short calls: the chip's emulation costs the same for every input, and what the song's events
  // reach does not depend on how much sound follows them.
  constexpr int kFrames = 16;
  static vardoke::presentation::OplMusicPlayer player(8000);
  std::int16_t out[2 * kFrames];
  const auto play = [&] {
    for (int call = 0; call < 3; ++call) {
      if (player.render(kFrames, out) > kFrames) __builtin_trap();
    }
  };
  // The bytes are read once, by the player; the looping pass loads what that read gave. Gathering
  // the events of a long input costs more than playing them.
  player.looping = false;
  (void)player.load(bytes);
  if (!player.song_valid && (!player.events.empty() || player.division != 0)) __builtin_trap();
  if (player.events.size() > size) __builtin_trap();
  MdiSong song{player.song_valid, player.division, player.events};
  play();
  player.looping = true;
  (void)player.load(std::move(song));
  play();
  // The song's events are freed before the input ends: an input that leaves more allocated than it
  // found is run again under the leak check, which costs more than the input.
  std::vector<MdiEvent>().swap(player.events);
  player.playing = false;
  return 0;
}
