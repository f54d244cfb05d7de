// The sound-card rows both ways and the names of the gamepad layouts.
#include <gtest/gtest.h>

#include "options/button_layouts.h"
#include "options/sound_cards.h"

namespace vardoke::options {
namespace {

// sound_card_for maps a music device and an effects back end to a card name; a pair outside the
// presets, empty strings included, gives custom.
TEST(SoundCards, CardOfAPairAndPairOfACard) {
  struct Case {
    const char* music;
    const char* sfx;
    const char* card;
  } cases[] = {
      {"opl", "sb-dac", "sb"},   {"opl", "opl", "adlib"},           {"mt32-builtin", "opl", "custom"},
      {"auto", "auto", "auto"},  {"mt32-builtin", "mt32-sfx", "mt32"}, {"none", "none", "off"},
      {"", "", "custom"},
  };
  for (const Case& c : cases) EXPECT_EQ(sound_card_for(c.music, c.sfx), c.card) << c.music << "/" << c.sfx;
  // Each of the seven preset rows must map to its card and back, so any row added needs both
  // lookups to agree.
  ASSERT_EQ(sound_card_presets().size(), 7u);
  for (const SoundCardRow& row : sound_card_presets()) {
    EXPECT_EQ(sound_card_for(row.music_device, row.sfx_backend), row.card);
    EXPECT_STREQ(find_sound_card(row.card)->music_device, row.music_device);
  }
  // custom is only ever a result, with no row to find.
  EXPECT_FALSE(find_sound_card("custom"));
}

TEST(ButtonLayouts, NamesAndPadKeys) {
  // A layout gets a name only when all five fields match a known one; changing xbox's third field
  // gives custom, and so does a default layout.
  EXPECT_EQ(button_layout_name(ButtonLayout("b", "a", "b", "a", "start")), "nintendo");
  EXPECT_EQ(button_layout_name(ButtonLayout("a", "x", "a", "b", "start")), "xbox");
  EXPECT_EQ(button_layout_name(ButtonLayout("a", "x", "b", "b", "start")), "custom");
  EXPECT_EQ(button_layout_name(ButtonLayout()), "custom");
  ASSERT_TRUE(find_pad_key("pad_back"));
  // find_pad_key gives a pointer to the ButtonLayout member that the key sets; pad_deadzone is not
  // a layout key.
  EXPECT_EQ(find_pad_key("pad_back")->layout, &ButtonLayout::back);
  EXPECT_FALSE(find_pad_key("pad_deadzone"));
  // handheld-oled gets the nintendo default like handheld does, while desktop has none.
  EXPECT_EQ(default_button_layout("handheld-oled"), "nintendo");
  EXPECT_EQ(default_button_layout("desktop"), std::nullopt);
}

}  // namespace
}  // namespace vardoke::options
