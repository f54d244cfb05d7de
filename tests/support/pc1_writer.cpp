/*
 * Builds PC1 pictures as IFF ILBM bytes. pc1_chunks turns a Pc1Picture into a BMHD header, the
 * palette exactly as given, and a body of interleaved bit planes, optionally ByteRun1-packed.
 * write_iff wraps any chunk list in a FORM and fills in the FORM length afterwards.
 */
#include "support/pc1_writer.h"

#include "support/byte_writer.h"
#include "support/byterun1_writer.h"

namespace vardoke::testkit {

// The result is always 20 big-endian bytes, with no masking, transparent colour 0, aspect 10:11
// and a page size equal to the picture.
std::vector<std::uint8_t> pc1_bmhd(std::uint16_t width, std::uint16_t height, std::uint8_t planes,
                                   std::uint8_t compression) {
  ByteWriter w;
  w.u16be(width).u16be(height);
  w.u16be(0).u16be(0);     // x, y origin
  w.u8(planes).u8(0);      // planes, masking none
  w.u8(compression).u8(0); // compression, pad
  w.u16be(0);              // transparent colour
  w.u8(10).u8(11);         // aspect
  w.u16be(width).u16be(height);  // page size
  return w.take();
}

std::vector<std::uint8_t> pc1_planar_body(const Pc1Picture& p) {
  const std::size_t rowbytes = (p.width + 7u) / 8u;
  // Rows follow one another, each holding all its planes in turn, so row y plane k starts at (y *
  // planes + k) * rowbytes. For example, width 20 and 4 planes give rowbytes 3 and 12 bytes per
  // row.
  std::vector<std::uint8_t> body(rowbytes * p.planes * p.height, 0);
  for (std::size_t y = 0; y < p.height; ++y) {
    for (std::size_t x = 0; x < p.width; ++x) {
      const unsigned colour = p.pixels[y * p.width + x];
      for (unsigned plane = 0; plane < p.planes; ++plane) {
        // Colour bits at or above the plane count are dropped.
        if (((colour >> plane) & 1u) == 0) continue;
        std::uint8_t& byte = body[(y * p.planes + plane) * rowbytes + x / 8];
        byte = static_cast<std::uint8_t>(byte | (0x80u >> (x % 8)));
      }
    }
  }
  return body;
}

std::vector<IffChunk> pc1_chunks(const Pc1Picture& p) {
  std::vector<std::uint8_t> body = pc1_planar_body(p);
  // The BMHD compression byte below follows the same flag: 1 when packed, 0 when stored.
  if (p.byterun1) body = pack_byterun1(body);
  return {
      {"BMHD", pc1_bmhd(p.width, p.height, p.planes, p.byterun1 ? 1 : 0)},
      {"CMAP", p.cmap},
      {"BODY", std::move(body)},
  };
}

std::vector<std::uint8_t> write_iff(const std::vector<IffChunk>& chunks, const std::string& form_type) {
  ByteWriter w;
  // The FORM size is written as 0 here and patched once every chunk is in.
  w.text("FORM").u32be(0).text(form_type);
  for (const IffChunk& c : chunks) {
    w.text(c.id).u32be(static_cast<std::uint32_t>(c.data.size())).bytes(c.data);
    // The pad byte is not counted in the chunk's own length but is counted in the FORM size.
    if (c.data.size() % 2 != 0) w.u8(0);
  }
  // The FORM size covers everything after the size field, which is the total minus the 8 bytes of
  // "FORM" and the size itself.
  w.patch_u32be(4, static_cast<std::uint32_t>(w.size() - 8));
  return w.take();
}

std::vector<std::uint8_t> write_pc1(const Pc1Picture& picture) { return write_iff(pc1_chunks(picture)); }

}  // namespace vardoke::testkit
