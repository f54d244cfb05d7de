/*
 * Defines the four built-in profiles as constexpr arrays of key/value rows, each bound by span
 * into kProfiles, which profile_table hands out in order.
 */
#include "options/profiles.h"

namespace vardoke::options {
namespace {

// The classic profiles set "enhance" to an empty string, a value stored like any other.
constexpr ProfileSetting kDos[] = {
    {"enhanced", "false"}, {"enhance", ""}, {"hd_profile", "native"}, {"aspect", "keep"}};
constexpr ProfileSetting kHd[] = {
    {"enhanced", "true"}, {"hd_profile", "omniscale"}, {"render_scale", "4"}, {"aspect", "widescreen"}};
constexpr ProfileSetting kDosHandheld[] = {{"enhanced", "false"},
                                           {"enhance", ""},
                                           {"hd_profile", "native"},
                                           {"aspect", "auto"},
                                           {"music_auto_gm", "false"}};
// "auto" here is resolved against the panel by resolve_profile_value: render_scale becomes a
// number, any other "auto" key takes the aspect.
constexpr ProfileSetting kHdHandheld[] = {{"enhanced", "true"},         {"hd_profile", "xbrz"},
                                          {"render_scale", "auto"},     {"aspect", "auto"},
                                          {"smooth_subframes", "2"},    {"smooth_vsync", "off"},
                                          {"music_auto_gm", "false"}};

// Order matters: profile_for_device takes the first match and otherwise falls back to the first
// row, dos.
constexpr ProfileRow kProfiles[] = {
    {"dos", "desktop", false, kDos},
    {"hd", "desktop", true, kHd},
    {"dos-handheld", "handheld", false, kDosHandheld},
    {"hd-handheld", "handheld", true, kHdHandheld},
};

}  // namespace

std::span<const ProfileRow> profile_table() { return kProfiles; }

}  // namespace vardoke::options
