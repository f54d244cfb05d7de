/*
 * Maps sound-card names to a music-device and effects-backend pair and back, by linear scan of one
 * static table.
 */
#include "options/sound_cards.h"

namespace vardoke::options {
namespace {

constexpr SoundCardRow kSoundCards[] = {
    {"auto", "auto", "auto"},          {"sb", "opl", "sb-dac"},        {"adlib", "opl", "opl"},
    {"mt32", "mt32-builtin", "mt32-sfx"}, {"gm", "gm-builtin", "gm-sfx"}, {"midi", "gm-host", "midi"},
    {"off", "none", "none"},
};

}  // namespace

std::span<const SoundCardRow> sound_card_presets() { return kSoundCards; }

std::optional<SoundCardRow> find_sound_card(const std::string& card) {
  for (const auto& row : kSoundCards) {
    if (card == row.card) return row;
  }
  return std::nullopt;
}

std::string sound_card_for(const std::string& music_device, const std::string& sfx_backend) {
  for (const auto& row : kSoundCards) {
    // The seven pairs are all distinct, so a pair read from a preset maps back to that preset's
    // card.
    if (music_device == row.music_device && sfx_backend == row.sfx_backend) return row.card;
  }
  return "custom";
}

}  // namespace vardoke::options
