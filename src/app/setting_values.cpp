/*
 * Holds the word and number-range tables for settings and the lookups and message texts built on
 * them. Lookups search by exact key and return null for an unknown one, so a caller must test the
 * pointer before passing it to setting_word_allowed or in_setting_range. The note functions return
 * an empty string when a value is used as given, so empty means there is nothing to report.
 */
#include "app/setting_values.h"

#include <algorithm>
#include <bit>
#include <iterator>

namespace vardoke::app {
namespace {

constexpr const char* kAutofire[] = {"off", "slow", "medium", "fast"};
// The music devices and effects backends the audio system knows; "mt32", "gm" and "off" are older
// names it still takes.
constexpr const char* kMusicDevices[] = {"auto", "mt32-builtin", "gm-builtin", "opl", "none", "host-midi", "gm-host"};
constexpr const char* kMusicAliases[] = {"mt32", "gm", "off"};
constexpr const char* kSfxBackends[] = {"auto", "opl", "sb-dac", "mt32-sfx", "gm-sfx", "midi", "none"};
constexpr const char* kSfxAliases[] = {"off"};
constexpr const char* kMt32Models[] = {"auto", "cm32l", "mt32"};
constexpr const char* kMt32Aliases[] = {""};  // an empty model is "auto"

// listed_words shows only the listed words, while setting_word_allowed also takes the aliases:
// "mt32" passes as a music device, yet a message names only the seven devices.
const SettingWords kWords[] = {
    {"autofire", nullptr, kAutofire, {}},
    {"music_device", "--music-device", kMusicDevices, kMusicAliases},
    {"sfx_backend", "--sfx-backend", kSfxBackends, kSfxAliases},
    {"mt32_model", "--mt32-model", kMt32Models, kMt32Aliases},
};

// The mixer takes 8000..192000 Hz and 64..16384 frames; 0 is its default (48000 Hz, 2048 frames).
constexpr int kMinFrames = 64;
constexpr int kMaxFrames = 16384;
// pad_deadzone and the volumes have no zero_means, so used_default_text quotes their "0" as it
// stands; their 0 passes because low is 0, not through zero_allowed.
const SettingRange kRanges[] = {
    {"audio_rate", 8000, 192000, true, "48000 Hz"}, {"audio_buffer", kMinFrames, kMaxFrames, true, "2048 frames"},
    {"pad_deadzone", 0, 32767, false},    {"music_volume", 0, 100, false},
    {"sfx_volume", 0, 100, false},
};

bool listed_in(std::span<const char* const> words, std::string_view value) {
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return value == w; });
}

}  // namespace

const SettingWords* find_setting_words(std::string_view key) {
  const auto* it = std::find_if(std::begin(kWords), std::end(kWords), [&](const SettingWords& w) { return key == w.key; });
  return it == std::end(kWords) ? nullptr : it;
}

bool setting_word_allowed(const SettingWords& words, std::string_view value) {
  return listed_in(words.listed, value) || listed_in(words.aliases, value);
}

std::string listed_words(const SettingWords& words) {
  std::string out;
  for (const char* w : words.listed) {
    if (!out.empty()) out += '|';
    out += w;
  }
  return out;
}

const SettingRange* find_setting_range(std::string_view key) {
  const auto* it = std::find_if(std::begin(kRanges), std::end(kRanges), [&](const SettingRange& r) { return key == r.key; });
  return it == std::end(kRanges) ? nullptr : it;
}

bool in_setting_range(const SettingRange& range, int value) {
  // 0 passes either inside low..high (volumes, deadzone) or through zero_allowed (rate, buffer):
  // audio_rate 0 is accepted, 7999 is not.
  return (value >= range.low && value <= range.high) || (value == 0 && range.zero_allowed);
}

std::string range_text(const SettingRange& range) {
  return (range.zero_allowed ? "0 or " : "") + std::to_string(range.low) + "-" + std::to_string(range.high);
}

std::string used_default_text(std::string_view key, std::string_view default_value) {
  if (default_value.empty()) return "the default";
  const SettingRange* range = find_setting_range(key);
  // Only a "0" default of a row with zero_means is spelled out; pad_deadzone "0" stays "'0'".
  if (range != nullptr && range->zero_means != nullptr && default_value == "0") {
    return std::string("the default, ") + range->zero_means;
  }
  return "'" + std::string(default_value) + "'";
}

int clamped_render_scale(int requested) { return std::clamp(requested, kLowestRenderScale, kHighestRenderScale); }

std::optional<int> rounded_audio_buffer(int frames) {
  if (frames < kMinFrames || frames > kMaxFrames) return std::nullopt;
  // bit_floor gives the largest power of two not above frames: 3000 gives 2048, while 4096 equals
  // itself and yields nothing.
  const int used = static_cast<int>(std::bit_floor(static_cast<unsigned>(frames)));
  if (used == frames) return std::nullopt;
  return used;
}

std::string render_scale_note(std::string_view subject, int requested) {
  const int used = clamped_render_scale(requested);
  // A scale inside 2..6 is unchanged, so 4 gives no note, while 7 gives a line ending "drawn at
  // x6".
  if (used == requested) return {};
  return std::string(subject) + " is outside " + std::to_string(kLowestRenderScale) + "-" +
         std::to_string(kHighestRenderScale) + "; the enhanced picture is drawn at x" + std::to_string(used) + "\n";
}

std::string audio_buffer_note(std::string_view subject, int frames) {
  const std::optional<int> used = rounded_audio_buffer(frames);
  // Both notes end in "\n", so each one is a whole line.
  if (!used) return {};
  return std::string(subject) + " is not a power of two; the mixer uses " + std::to_string(*used) + " frames\n";
}

}  // namespace vardoke::app
