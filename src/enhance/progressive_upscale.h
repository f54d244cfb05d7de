#pragma once
// Upscaling one picture in column strips: a little at a time (so that the background of a
// neighbouring screen is ready before the player walks there) or exactly the columns a sliding view
// is about to show. Each strip is upscaled with a margin of neighbouring columns wide enough for the
// profile's forms, so the finished output equals a whole upscale_rgba of the picture.
#include <cstdint>
#include <string>
#include <vector>

namespace vardoke::enhance {

class ProgressiveUpscale {
 public:
  // Keeps the pointer to `source` (width × height RGBA), which must stay alive and unchanged while
  // the object is used. No column is done at first. The output is `storage` resized to fit: its bytes
  // are kept, so a buffer handed back from earlier work is not cleared (and fresh memory not touched)
  // before the columns are made; with no storage the output starts zero-filled. A scale below 1
  // counts as 1. Throws std::invalid_argument for a null or too short source or a negative size.
  ProgressiveUpscale(const std::vector<std::uint8_t>* source, int width, int height, int scale, std::string profile,
                     std::vector<std::uint8_t> storage = {});

  // Makes sure the output columns of source columns [first, end) (clamped to the picture) are done.
  // Runs of columns not done yet are upscaled once each; `progress` is not changed.
  void upscale_columns(int first, int end);

  // Works towards fraction × width columns done from the left, in steps of at least 48 columns
  // (a fraction of 1 or more finishes the picture whatever is left).
  void advance(double fraction);

  bool column_done(int column) const { return column >= 0 && column < width && done_[static_cast<std::size_t>(column)]; }
  int height() const { return height_; }
  int scale() const { return scale_; }

  int width = 0;     // source columns
  int progress = 0;  // columns made by advance; callers that do the columns themselves set it
  // (width × scale) × (height × scale) RGBA; columns not done yet hold what the storage held (zero
  // without one). May be moved out once every column is done.
  std::vector<std::uint8_t> output;

 private:
  const std::vector<std::uint8_t>* source_;
  int height_ = 0;
  int scale_ = 1;
  std::string profile_;
  std::vector<bool> done_;
};

}  // namespace vardoke::enhance
