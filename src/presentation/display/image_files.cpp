/*
 * Saves images as PNG or BMP and captures the renderer's back buffer. Every save first encodes
 * into a byte vector: PNG through the project's encoder from a converted surface, BMP through
 * SDL's writer into a memory stream. The whole vector is then written to the file. The renderer
 * functions read the full output into a surface and pass it to the same encoders.
 */
#include "presentation/display/image_files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>
#include <memory>

#include "core/file_read.h"
#include "presentation/render/png_file.h"

namespace vardoke::presentation {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

bool png_bytes(SDL_Surface* surface, std::vector<std::uint8_t>& bytes) {
  // The surface is converted to one fixed 32-bit format, whatever it was, so the encoder always
  // sees one layout.
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0));
  if (!rgba || SDL_LockSurface(rgba.get()) != 0) return false;
  bool ok = true;
  const int w = rgba->w;
  const int h = rgba->h;
  const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
  // Rows padded by the surface pitch are first packed into a contiguous width * 4 bytes each.
  if (rgba->pitch == w * 4) {
    ok = encode_png_rgb(pixels, w, h, bytes);
  } else {
    std::vector<std::uint8_t> packed(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
      std::copy_n(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
                  static_cast<std::size_t>(w) * 4, packed.begin() + static_cast<std::ptrdiff_t>(y) * w * 4);
    }
    ok = encode_png_rgb(packed.data(), w, h, bytes);
  }
  SDL_UnlockSurface(rgba.get());
  return ok;
}

// A growing in-memory stream for SDL's BMP writer, which seeks back to fill in its header.
struct MemorySink {
  std::vector<std::uint8_t>* bytes;
  // position may lie past the end after a seek; the next write grows the vector to reach it.
  std::size_t position = 0;
};

MemorySink& sink_of(SDL_RWops* rw) { return *static_cast<MemorySink*>(rw->hidden.unknown.data1); }

Sint64 sink_size(SDL_RWops* rw) { return static_cast<Sint64>(sink_of(rw).bytes->size()); }

Sint64 sink_seek(SDL_RWops* rw, Sint64 offset, int whence) {
  MemorySink& sink = sink_of(rw);
  Sint64 base = 0;
  if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(sink.position);
  if (whence == RW_SEEK_END) base = static_cast<Sint64>(sink.bytes->size());
  // A seek before the start fails with SDL's error value.
  if (base + offset < 0) return SDL_SetError("seek before start");
  sink.position = static_cast<std::size_t>(base + offset);
  return static_cast<Sint64>(sink.position);
}

// Reading is not supported: every read returns zero objects.
size_t sink_read(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t sink_write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  MemorySink& sink = sink_of(rw);
  const std::size_t n = size * count;
  // Writing past the end grows the vector, zero-filling any gap left by a seek.
  if (sink.position + n > sink.bytes->size()) sink.bytes->resize(sink.position + n);
  std::copy_n(static_cast<const std::uint8_t*>(data), n, sink.bytes->begin() + static_cast<std::ptrdiff_t>(sink.position));
  sink.position += n;
  return count;
}

int sink_close(SDL_RWops* rw) {
  // SDL_SaveBMP_RW calls this because encode_bmp asks it to free the stream; the sink itself lives
  // on encode_bmp's stack and is not freed here.
  SDL_FreeRW(rw);
  return 0;
}

bool encode_bmp(SDL_Surface* surface, std::vector<std::uint8_t>& bytes) {
  SDL_RWops* rw = SDL_AllocRW();
  if (rw == nullptr) return false;
  MemorySink sink{&bytes};
  rw->size = sink_size;
  rw->seek = sink_seek;
  rw->read = sink_read;
  rw->write = sink_write;
  rw->close = sink_close;
  rw->hidden.unknown.data1 = &sink;
  // An empty result counts as failure even when SDL reports success.
  return SDL_SaveBMP_RW(surface, rw, 1) == 0 && !bytes.empty();
}


bool write_whole_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  core::FilePtr file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return false;
  // The close result decides success, so data lost at close is reported.
  return core::close_file(file);
}

// The renderer's back buffer over the whole output, whatever logical size is set; null on failure.
SurfacePtr read_renderer(SDL_Renderer* renderer) {
  if (renderer == nullptr) return nullptr;
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
  LogicalSizeRestore restore(renderer);
  // With the logical size off, the read covers every output pixel.
  SDL_RenderSetLogicalSize(renderer, 0, 0);
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888));
  if (!surface) return nullptr;
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, surface->pixels, surface->pitch) != 0) {
    return nullptr;
  }
  return surface;
}

}  // namespace

// Case-insensitive: "shot.PNG" is PNG, and any other ending, or none, is saved as BMP.
bool is_png_path(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".png";
}

bool save_surface_image(SDL_Surface* surface, const std::string& path) {
  if (surface == nullptr) return false;
  // Encoded in memory first, so that a short write or a failed close is seen and reported.
  std::vector<std::uint8_t> bytes;
  if (!(is_png_path(path) ? png_bytes(surface, bytes) : encode_bmp(surface, bytes))) return false;
  return write_whole_file(path, bytes);
}

bool save_rgba_image(const std::uint8_t* rgba, int width, int height, const std::string& path) {
  // Each side is limited to 32768 pixels, so width * 4 stays far inside int.
  if (rgba == nullptr || width <= 0 || height <= 0 || width > (1 << 15) || height > (1 << 15)) return false;
  // The surface only borrows the pixels; SDL never writes through it here.
  SurfacePtr wrapped(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_ABGR8888));
  if (!wrapped) return false;
  return save_surface_image(wrapped.get(), path);
}

bool encode_renderer_png(SDL_Renderer* renderer, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  const SurfacePtr surface = read_renderer(renderer);
  return surface && png_bytes(surface.get(), bytes);
}

bool save_renderer_image(SDL_Renderer* renderer, const std::string& path) {
  const SurfacePtr surface = read_renderer(renderer);
  return surface && save_surface_image(surface.get(), path);
}

void take_pending_shot(SDL_Renderer* renderer, std::string* pending) {
  if (pending == nullptr || pending->empty()) return;
  if (!save_renderer_image(renderer, *pending)) std::fprintf(stderr, "video: could not save the screenshot %s\n", pending->c_str());
  // The path is cleared even after a failed save, so each request is tried once.
  pending->clear();
}

}  // namespace vardoke::presentation
