#pragma once
// Writes PC1 pictures: IFF "FORM" of type "ILBM" with BMHD, CMAP and BODY chunks (big-endian), the body
// rows padded to whole bytes per plane (not to 16-bit words) and stored or ByteRun1-packed. The chunk
// list is open so tests can add, repeat or reorder chunks.
#include <cstdint>
#include <string>
#include <vector>

namespace vardoke::testkit {

struct IffChunk {
  std::string id;  // four characters
  std::vector<std::uint8_t> data;
};

struct Pc1Picture {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint8_t planes = 4;
  std::vector<std::uint8_t> cmap;    // raw CMAP bytes: r, g, b per entry
  std::vector<std::uint8_t> pixels;  // width * height colour indices, top row first
  bool byterun1 = false;
};

// The 20-byte bitmap header.
std::vector<std::uint8_t> pc1_bmhd(std::uint16_t width, std::uint16_t height, std::uint8_t planes, std::uint8_t compression);
// The unpacked interleaved bitplanes of the picture.
std::vector<std::uint8_t> pc1_planar_body(const Pc1Picture& picture);
// BMHD, CMAP and BODY for the picture, in that order.
std::vector<IffChunk> pc1_chunks(const Pc1Picture& picture);
// A FORM container of the given type holding the chunks; odd-length chunks get a pad byte.
std::vector<std::uint8_t> write_iff(const std::vector<IffChunk>& chunks, const std::string& form_type = "ILBM");

std::vector<std::uint8_t> write_pc1(const Pc1Picture& picture);

}  // namespace vardoke::testkit
