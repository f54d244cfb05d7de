#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include "core/file_kind.h"
#include "core/file_write.h"
#include "enhance/upscale_pool.h"
#include "presentation/display/image_files.h"
#include "presentation/menu/report/bug_report.h"
#include "presentation/render/debug_overlays.h"
#include "presentation/render/png_file.h"

namespace vardoke::presentation {

namespace fs = std::filesystem;

namespace {

std::string local_time(std::time_t t, const char* format) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[64];
  return std::strftime(text, sizeof text, format, &tm) ? std::string(text) : std::string();
}

// A hidden work folder under the base; the report becomes visible only when complete.
[[nodiscard]] bool make_partial(const fs::path& base, const fs::path& partial, std::error_code& ec) {
  fs::create_directories(base, ec);
  if (ec) return false;
  const fs::file_status there = fs::symlink_status(partial, ec);
  ec.clear();
  // Only a work folder of this process id that a killed run left behind is ours to remove; anything
  // else under the name (a link, a pipe, a device) stays as it is, and the folder cannot be made.
  if (fs::is_directory(there)) fs::remove_all(partial, ec);
  ec.clear();
  if (fs::create_directory(partial, ec) && !ec) return true;
  if (!ec) ec = std::make_error_code(std::errc::file_exists);
  return false;
}

// Why a report folder could not be made under `base`: what holds its name when that is no folder (a
// pipe or a device a link leads to, a file), else the system's reason.
std::string folder_problem(const fs::path& base, const std::error_code& ec) {
  struct stat st {};
  if (::stat(base.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    return base.string() + " is " + core::file_kind_words(st.st_mode) + ", not a folder";
  }
  return ec.message();
}

// One picture of the report, encoded before anything is written so that the free space asked for
// is what the files will take.
struct Picture {
  const char* name;
  std::vector<std::uint8_t> bytes;
  bool* listed;  // an optional picture's flag (report.md's size); null for the one it cannot do without
};

struct Writer {
  const BugReportInput& in;
  const std::function<bool(std::vector<std::uint8_t>&)>& presented;

  std::string run() const {
    const std::time_t now = std::time(nullptr);
    const std::string stamp = local_time(now, "%Y-%m-%d_%H%M%S");
    const std::string when = local_time(now, "%Y-%m-%dT%H:%M:%S");
    const int screen = in.state ? in.state->screen : 0;
    const std::string name = stamp + "_L" + std::to_string(in.display_level) + "_S" + std::to_string(screen);
    const std::string partial_name = partial_report_name(name);

    fs::path base = in.folders.chosen;
    std::error_code ec;
    if (!make_partial(base, base / partial_name, ec)) {
      const std::string chosen_problem = folder_problem(base, ec);
      const fs::path chosen = base / name;
      base = in.folders.fallback;
      if (!make_partial(base, base / partial_name, ec)) {
        std::fprintf(stderr, "bug capture: could not create %s: %s\n", (base / name).string().c_str(),
                     folder_problem(base, ec).c_str());
        return {};
      }
      // The player looks for the report where they asked for it: say where it went instead.
      std::fprintf(stderr, "bug capture: could not create %s: %s; the report goes to %s\n", chosen.string().c_str(),
                   chosen_problem.c_str(), base.string().c_str());
    }
    const fs::path partial = base / partial_name;
    std::string problem = fill(partial, when);
    if (problem.empty()) {
      const fs::path target = free_report_folder(base, name);
      fs::rename(partial, target, ec);
      if (!ec) {
        std::printf("bug report: %s\n", target.string().c_str());
        std::fflush(stdout);
        return target.string();
      }
      problem = ec.message();
    }
    std::fprintf(stderr, "bug capture: could not write %s: %s\n", (base / name).string().c_str(), problem.c_str());
    fs::remove_all(partial, ec);
    return {};
  }

  // Writes the pictures and then report.md into the work folder; report.md, written last and whole,
  // links the pictures that made it and marks the folder complete. The reason when something required could not be written, else "".
  std::string fill(const fs::path& dir, const std::string& when) const {
    if (!in.frame) return std::strerror(EINVAL);
    const FrameBuffer& frame = *in.frame;
    ReportShots shots;
    std::vector<Picture> pictures;
    pictures.push_back({"screenshot.png", {}, nullptr});
    if (!encode_png_rgb(frame.rgba.data(), frame.width, frame.height, pictures.back().bytes)) {
      return "the picture could not be encoded";
    }
    const std::vector<const core::Entity*> entities =
        in.state ? active_entities(*in.state) : std::vector<const core::Entity*>{};
    if (!in.is_boss && in.state) {
      const std::int32_t scale = std::max(frame.width / kNativeWidth, 1);
      FrameBuffer copy = frame;
      draw_collision_overlay(copy, *in.state, scale);
      add_optional(pictures, copy, "screenshot_collision.png", shots.collision);
      copy = frame;
      if (in.sprites) draw_entity_rings(copy, *in.state, *in.sprites, scale);
      add_optional(pictures, copy, "screenshot_entities.png", shots.entities);
    }
    if (in.presented_shot && presented) {
      pictures.push_back({"screenshot_presented.png", {}, &shots.presented});
      if (presented(pictures.back().bytes)) {
        shots.presented = true;
      } else {
        std::fprintf(stderr, "bug capture: could not save the window's picture\n");
        pictures.pop_back();
      }
    }

    std::vector<std::uint64_t> sizes;
    for (const Picture& p : pictures) sizes.push_back(p.bytes.size());
    sizes.push_back(report_md_text(in, entities, when, shots).size());
    struct statvfs fsinfo {};
    if (::statvfs(dir.c_str(), &fsinfo) == 0) {
      const std::uint64_t block = fsinfo.f_frsize ? fsinfo.f_frsize : fsinfo.f_bsize;
      const std::uint64_t available = static_cast<std::uint64_t>(fsinfo.f_bavail) * block;
      if (available < report_bytes_needed(sizes, block)) return std::strerror(ENOSPC);
    }

    for (Picture& p : pictures) {
      std::string problem;
      if (core::replace_file(dir / p.name, p.bytes, problem)) continue;
      if (!p.listed) return problem;
      std::fprintf(stderr, "bug capture: left out %s: %s\n", p.name, problem.c_str());
    }
    return write_report_md(dir / "report.md", in, entities, when);
  }

  static void add_optional(std::vector<Picture>& pictures, const FrameBuffer& picture, const char* name,
                           bool& listed) {
    Picture p{name, {}, &listed};
    if (encode_png_rgb(picture.rgba.data(), picture.width, picture.height, p.bytes)) {
      listed = true;
      pictures.push_back(std::move(p));
    } else {
      std::fprintf(stderr, "bug capture: left out %s: the picture could not be encoded\n", name);
    }
  }
};

}  // namespace

DisplayInfo read_display_info(SDL_Renderer* renderer, SDL_Window* window) {
  DisplayInfo d;
  d.valid = true;
  if (renderer) {
    SDL_GetRendererOutputSize(renderer, &d.output_w, &d.output_h);
    SDL_RenderGetLogicalSize(renderer, &d.logical_w, &d.logical_h);
  }
  d.fullscreen = window && (SDL_GetWindowFlags(window) & 0x1001u) != 0;
  d.upscale_threads = enhance::upscale_pool().threads();
  return d;
}

std::string capture_bug_report(const BugReportInput& in) {
  const std::function<bool(std::vector<std::uint8_t>&)> none;
  return Writer{in, none}.run();
}

std::string capture_bug_report_presented(const BugReportInput& in, SDL_Renderer* renderer,
                                         const std::function<void()>& present) {
  const std::function<bool(std::vector<std::uint8_t>&)> shot = [&](std::vector<std::uint8_t>& bytes) {
    if (present) present();
    return encode_renderer_png(renderer, bytes);
  };
  return Writer{in, shot}.run();
}

}  // namespace vardoke::presentation
