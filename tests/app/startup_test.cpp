/*
 * Tests how apply_sound_card fills the two sound settings without overriding one the command line
 * marked, and how first_run_gui_allowed weighs VARDOKE_NO_GUI, VARDOKE_FORCE_GUI and
 * VARDOKE_FIRSTRUN_ANSWER.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/first_run.h"
#include "support/scoped_env.h"

namespace vardoke::app {
namespace {

using testkit::ScopedEnv;

TEST(SoundCard, CommandLineDevicesWin) {
  PlaySettings s;
  s.music_device = "opl";
  s.mark(kMarkMusicDevice);
  // The card gives only the sfx backend here, since music_device was marked from the command line;
  // the backend it sets is marked in turn.
  apply_sound_card("mt32", s);
  EXPECT_EQ(s.music_device, "opl");
  EXPECT_EQ(s.sfx_backend, "mt32-sfx");
  EXPECT_TRUE(s.marked(kMarkSfxBackend));

  PlaySettings plain;
  apply_sound_card("", plain);
  EXPECT_EQ(plain.cli_set, PlaySettings{}.cli_set);
  apply_sound_card("sb", plain);
  EXPECT_EQ(plain.music_device, "opl");
  EXPECT_EQ(plain.sfx_backend, "sb-dac");
}

TEST(FirstRun, LaunchModeFollowsTheEnvironment) {
  ScopedEnv answer("VARDOKE_FIRSTRUN_ANSWER", nullptr);
  {
    ScopedEnv force("VARDOKE_FORCE_GUI", "1");
    {
      ScopedEnv no_gui("VARDOKE_NO_GUI", "1");
      EXPECT_FALSE(first_run_gui_allowed());
    }
    ScopedEnv no_gui("VARDOKE_NO_GUI", nullptr);
    EXPECT_TRUE(first_run_gui_allowed());
  }
  // A "quit" answer preset for the first-run screens still leaves the GUI allowed.
  ScopedEnv no_gui("VARDOKE_NO_GUI", nullptr), force("VARDOKE_FORCE_GUI", nullptr), quit("VARDOKE_FIRSTRUN_ANSWER", "quit");
  EXPECT_TRUE(first_run_gui_allowed());
}

}  // namespace
}  // namespace vardoke::app
