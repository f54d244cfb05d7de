#include <cstddef>
#include <cstdint>
#include <span>

#include "presentation/audio/mdi_to_smf.h"
#include "presentation/audio/smf_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte picks the song (-1..8) and the General MIDI mapping.
  const int song_id = static_cast<int>(data[0] % 10) - 1;
  const bool gm = (data[0] & 0x80) != 0;
  const std::span<const std::uint8_t> mdi(data + 1, size - 1);
  const auto smf = vardoke::presentation::mdi_to_smf(mdi, song_id, gm);
  // Whatever comes out must load again without trouble.
  vardoke::presentation::MidiSequence sequence;
  (void)vardoke::presentation::load_smf(sequence, smf);
  return 0;
}
