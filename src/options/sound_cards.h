#pragma once
// The sound cards a player picks from: each names the music device and the effects backend that
// together sound like that card. The command line's --sound-card and the menus' "Sound card" row
// both read these rows.
#include <optional>
#include <span>
#include <string>

namespace vardoke::options {

struct SoundCardRow {
  const char* card;
  const char* music_device;
  const char* sfx_backend;
};

// auto, sb, adlib, mt32, gm, midi, off, in that order.
std::span<const SoundCardRow> sound_card_presets();
std::optional<SoundCardRow> find_sound_card(const std::string& card);
// The card of the first row whose pair equals the two requests, else "custom".
std::string sound_card_for(const std::string& music_device, const std::string& sfx_backend);

}  // namespace vardoke::options
