// An incremental frame with one moving 16 x 16 sprite allocates nothing once the buffers have grown:
// this program counts every allocation with a replaced global operator new. The sanitizer tree brings
// its own operator new, so only the optimised tree builds it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "enhance/hd_profile_ids.h"
#include "enhance/hd_profiles.h"
#include "enhance/incremental_upscaler.h"
#include "enhance/upscale.h"
#include "support/test_pictures.h"

namespace {

std::atomic<long> allocations{0};
std::atomic<bool> counting{false};

void* counted_allocation(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return counted_allocation(size); }
void* operator new[](std::size_t size) { return counted_allocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace vardoke::enhance {
namespace {

using testkit::rgba_word;

// The background with a 16 x 16 sprite whose top-left corner is at (x, y).
void draw(std::vector<std::uint8_t>& frame, const std::vector<std::uint8_t>& background, int x, int y) {
  frame = background;
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      const std::uint32_t w = (r + c) % 5 == 0 ? rgba_word(250, 220, 30) : rgba_word(20, 20, 20);
      for (int k = 0; k < 4; ++k) {
        frame[(static_cast<std::size_t>(y + r) * 320 + static_cast<std::size_t>(x + c)) * 4 + static_cast<std::size_t>(k)] =
            static_cast<std::uint8_t>(w >> (8 * k));
      }
    }
  }
}

TEST(FrameAllocations, AMovingSpriteFrameAllocatesNothingForEveryProfile) {
  counting = true;
  const auto* probe = new std::vector<int>(10);  // two allocations: the vector and its storage
  counting = false;
  delete probe;
  ASSERT_EQ(allocations.load(), 2) << "the counting operator new is not in use";
  const testkit::RgbaPicture background = testkit::synthetic_scene(320, 200);
  std::vector<std::uint8_t> frame(background.rgba.size());
  for (const std::string& profile : hd_profile_ids()) {
    for (const int scale : {2, hd_profile_max_scale(profile)}) {
      IncrementalUpscaler upscaler;
      // The first pass grows every buffer; the second, over the same path, must not allocate.
      for (const bool count : {false, true}) {
        draw(frame, background.rgba, 100, 80);
        (void)upscaler.upscale_frame(frame, 320, scale, profile);
        allocations = 0;
        counting = count;
        for (int step = 1; step <= 8; ++step) {
          draw(frame, background.rgba, 100 + step, 80 + step / 2);
          (void)upscaler.upscale_frame(frame, 320, scale, profile);
        }
        counting = false;
      }
      EXPECT_EQ(allocations.load(), 0) << profile << " x" << scale;
      EXPECT_EQ(upscaler.partial_frames(), 17u) << profile << " x" << scale;
    }
  }
}

}  // namespace
}  // namespace vardoke::enhance
