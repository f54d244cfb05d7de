/*
 * Checks the lines failure_line builds while run_guarded runs under the name vardoke-sim: program,
 * file, member and message joined by ": " and ended by a newline, an empty member left out, and a
 * one-argument form that only puts the program name in front.
 */
#include "core/failure_line.h"

#include <gtest/gtest.h>

#include "core/guarded_run.h"

namespace vardoke::core {
namespace {

TEST(FailureLine, NamesProgramFileAndMember) {
  const std::string before(program_name());
  EXPECT_EQ(run_guarded("vardoke-sim",
                        [] {
                          EXPECT_EQ(failure_line("/g/FILESA.CUR", "L1SPR.MAT", "no sprites"),
                                    "vardoke-sim: /g/FILESA.CUR: L1SPR.MAT: no sprites\n");
                          EXPECT_EQ(failure_line("/g/FLINTVAL.EXE", "", "an empty file"),
                                    "vardoke-sim: /g/FLINTVAL.EXE: an empty file\n");
                          EXPECT_EQ(failure_line("/g/FLVL.SQZ: bad header"), "vardoke-sim: /g/FLVL.SQZ: bad header\n");
                          return 0;
                        }),
            0);
  // Puts back the name saved before the run, so later tests see the program name they had.
  set_program_name(before);
}

}  // namespace
}  // namespace vardoke::core
