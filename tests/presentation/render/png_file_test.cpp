/*
 * Checks write_png_rgb by writing a frame buffer into a temporary directory and reading it back
 * with the test PNG reader. Colour bytes survive, alpha reads back as 255, and a zero-sized
 * picture or a path in a missing directory makes the call return false.
 */
#include "presentation/render/png_file.h"

#include <gtest/gtest.h>

#include "presentation/render/frame_buffer.h"
#include "support/png_io.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

TEST(PngFile, WritesRgbAndDropsAlpha) {
  testkit::TempDir dir;
  FrameBuffer frame(3, 2);
  // Bytes run 0, 7, ..., 161, all different, so a shifted or swapped channel would show in the
  // comparison.
  for (std::size_t i = 0; i < frame.rgba.size(); ++i) frame.rgba[i] = static_cast<std::uint8_t>(i * 7);
  const auto path = (dir.path() / "p.png").string();
  ASSERT_TRUE(write_png_rgb(path, frame.rgba.data(), frame.width, frame.height));
  const auto back = testkit::read_png(path);
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->width, 3);
  ASSERT_EQ(back->height, 2);
  for (std::size_t i = 0; i < frame.rgba.size(); ++i) {
    // Every fourth byte is alpha; it is not written, so the reader returns it as 255.
    EXPECT_EQ(back->rgba[i], i % 4 == 3 ? 255 : frame.rgba[i]) << i;
  }
}

TEST(PngFile, RefusesEmptyPicturesAndUnwritablePaths) {
  testkit::TempDir dir;
  FrameBuffer frame;
  // A default FrameBuffer is 320 x 200 x 4 = 256000 bytes.
  EXPECT_EQ(frame.rgba.size(), 256000u);
  // The directory "none" is never created, so the file cannot be opened.
  EXPECT_FALSE(write_png_rgb((dir.path() / "none" / "p.png").string(), frame.rgba.data(), 320, 200));
  EXPECT_FALSE(write_png_rgb((dir.path() / "z.png").string(), frame.rgba.data(), 0, 200));
}

}  // namespace
}  // namespace vardoke::presentation
