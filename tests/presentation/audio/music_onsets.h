#pragma once
// Note onsets of the AdLib music player, read frame by frame from its key-on state: a melodic voice
// keyed on in register 0xB0 + channel, or a drum's key bit in register 0xBD.
#include <cmath>
#include <cstdint>
#include <vector>

#include "presentation/audio/opl_music_player.h"
#include "presentation/audio/opl_music_voices.h"
#include "support/game_songs.h"

namespace vardoke::presentation::music_test {

struct Onset {
  int channel;
  std::int64_t frame;
};

struct Playback {
  std::vector<Onset> onsets;
  std::vector<std::int16_t> audio;  // interleaved stereo
  std::int64_t produced = 0;        // frames that came from the song
  std::int64_t ending_frame = -1;   // first frame of the release tail
};

// Renders `frames` frames one at a time.
inline Playback play_frames(OplMusicPlayer& player, std::int64_t frames) {
  Playback p;
  p.audio.resize(static_cast<std::size_t>(frames) * 2);
  std::array<int, 6> keyed{};
  int drums = 0;
  for (std::int64_t f = 0; f < frames; ++f) {
    const bool was_ending = player.ending;
    p.produced += player.render(1, &p.audio[static_cast<std::size_t>(f) * 2]);
    if (player.ending && !was_ending) p.ending_frame = f;
    for (int c = 0; c < kOplMelodicChannels; ++c) {
      const int on = player.b0_shadow[static_cast<std::size_t>(c)] & 0x20;
      if (on && !keyed[static_cast<std::size_t>(c)]) p.onsets.push_back({c, f});
      keyed[static_cast<std::size_t>(c)] = on;
    }
    for (int c = kOplMelodicChannels; c < kOplMusicChannels; ++c) {
      const int bit = kOplMusicVoices[static_cast<std::size_t>(c)].drum_key;
      if ((player.drum_keys & bit) && !(drums & bit)) p.onsets.push_back({c, f});
    }
    drums = player.drum_keys;
  }
  return p;
}

// The onsets a score asks for, in frames at `rate`, ordered like play_frames reports them.
inline std::vector<Onset> score_onsets(const testkit::SongScore& score, int rate, std::int64_t offset = 0) {
  std::vector<Onset> out;
  for (const testkit::SongNote& n : score.notes) {
    out.push_back({n.channel, offset + static_cast<std::int64_t>(std::floor(testkit::song_seconds(score, n.start) * rate))});
  }
  std::stable_sort(out.begin(), out.end(), [](const Onset& a, const Onset& b) {
    return a.frame != b.frame ? a.frame < b.frame : a.channel < b.channel;
  });
  return out;
}

}  // namespace vardoke::presentation::music_test
