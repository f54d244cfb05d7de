#pragma once
// The values a setting accepts, one table for the command line and the settings file, so that both
// refuse, clamp or accept a value alike and say it in the same words.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vardoke::app {

// A setting that takes one of a few words.
struct SettingWords {
  const char* key;
  const char* option;                    // its command-line option, or null
  std::span<const char* const> listed;   // the words a message lists
  std::span<const char* const> aliases;  // further words taken as they are (old names, "" for auto)
};

// A setting that takes a whole number in low..high; 0 also where it means "automatic".
struct SettingRange {
  const char* key;
  int low;
  int high;
  bool zero_allowed;
  const char* zero_means = nullptr;  // what the program uses for 0, as a message says it ("2048 frames")
};

// autofire, music_device, sfx_backend, mt32_model.
const SettingWords* find_setting_words(std::string_view key);
bool setting_word_allowed(const SettingWords& words, std::string_view value);
// The listed words joined by '|'.
std::string listed_words(const SettingWords& words);

// audio_rate, audio_buffer, pad_deadzone, music_volume, sfx_volume.
const SettingRange* find_setting_range(std::string_view key);
bool in_setting_range(const SettingRange& range, int value);
// "0 or 8000-192000", "0-100".
std::string range_text(const SettingRange& range);
// What a setting whose value is not used comes to instead, as a message says it: "'4'" for its
// default, "the default" for an empty one, and what the program really uses where the default is a
// 0 that stands for it ("the default, 2048 frames").
std::string used_default_text(std::string_view key, std::string_view default_value);

// The render scales the enhanced picture is drawn at; the smallest and the largest of any upscaler.
inline constexpr int kLowestRenderScale = 2;
inline constexpr int kHighestRenderScale = 6;
// The scale a requested render scale is drawn at, at most: outside 2..6 the nearest of them.
int clamped_render_scale(int requested);

// The buffer the mixer uses for a buffer size inside its range (64..16384): the largest power of two
// not above it; nothing when the size is one already (or 0, the default).
std::optional<int> rounded_audio_buffer(int frames);

// What a value given as `subject` ("vardoke: --render-scale 7" on the command line, "settings:
// render_scale 7 in PATH" from the file) comes to, as one line; empty when it is taken as it is.
std::string render_scale_note(std::string_view subject, int requested);
std::string audio_buffer_note(std::string_view subject, int frames);

}  // namespace vardoke::app
