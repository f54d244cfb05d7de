// Every scaler must give the same bytes on one thread and on eight, whatever the row split.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "enhance/eagle.h"
#include "enhance/mmpx.h"
#include "enhance/nearest_scale.h"
#include "enhance/omniscale.h"
#include "enhance/scale_nx.h"
#include "enhance/upscale_pool.h"
#include "enhance/xbrz.h"
#include "support/fresh_process.h"
#include "support/test_pictures.h"

namespace vardoke::enhance {
namespace {

// Pairs the name shown in a failure line with a call that runs one scaler on a test picture.
struct Scaler {
  std::string name;
  std::function<std::vector<std::uint8_t>(const testkit::RgbaPicture&)> run;
};

std::vector<Scaler> all_scalers() {
  std::vector<Scaler> s = {
      {"scale2x", [](const auto& p) { return scale2x(p.rgba, p.width, p.height); }},
      {"scale3x", [](const auto& p) { return scale3x(p.rgba, p.width, p.height); }},
      {"eagle_2x", [](const auto& p) { return eagle_2x(p.rgba, p.width, p.height); }},
      {"mmpx_2x", [](const auto& p) { return mmpx_2x(p.rgba, p.width, p.height); }},
  };
  // Scalers that take a factor run at x2 to x6. The fixed-factor ones above appear once.
  for (int f = 2; f <= 6; ++f) {
    // f is captured by value, so each lambda keeps its own factor after the loop ends.
    s.push_back({"nearest x" + std::to_string(f), [f](const auto& p) { return nearest_scale(p.rgba, p.width, p.height, f); }});
    s.push_back({"omniscale x" + std::to_string(f), [f](const auto& p) { return omniscale(p.rgba, p.width, p.height, f); }});
    s.push_back({"xbrz x" + std::to_string(f), [f](const auto& p) { return xbrz_scale_with(p.rgba, p.width, p.height, f); }});
  }
  return s;
}

TEST(ThreadInvariance, OneAndEightThreadsGiveIdenticalBytes) {
  // A fresh process is needed because a shared pool that already exists refuses a new thread
  // count.
  testkit::expect_in_fresh_process([] {
    if (!set_upscale_pool_threads(8) || upscale_pool().threads() != 8) {
      return std::string("the shared pool did not take eight threads\n");
    }
    // 61 and 45 rows do not divide evenly among eight threads, and the second picture mixes
    // transparent and half-alpha colours.
    const testkit::RgbaPicture pictures[] = {
        testkit::synthetic_scene(96, 61),
        testkit::random_picture(37, 45, {testkit::rgba_word(0, 0, 0), testkit::rgba_word(255, 255, 255),
                                         testkit::rgba_word(0, 0, 0, 0), testkit::rgba_word(200, 10, 10, 128)},
                                17, true),
    };
    std::string wrong;
    for (const Scaler& s : all_scalers()) {
      for (const auto& p : pictures) {
        // The same scaler runs on the same picture, first with the switch off and then with it on;
        // any byte difference is a failure.
        parallel_rows_enabled = false;
        const auto serial = s.run(p);
        parallel_rows_enabled = true;
        const auto parallel = s.run(p);
        if (serial != parallel) {
          wrong += s.name + " on " + std::to_string(p.width) + "x" + std::to_string(p.height) + " differs\n";
        }
      }
    }
    // One line for each scaler and size that differed.
    return wrong;
  });
}

}  // namespace
}  // namespace vardoke::enhance
