#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "enhance/upscale_pool.h"
#include "presentation/display/image_files.h"
#include "presentation/menu/report/bug_report.h"
#include "presentation/render/debug_overlays.h"

namespace vardoke::presentation {

namespace fs = std::filesystem;

namespace {

// Free space a report asks for beyond its raw pixels: report.md and the file system's own books.
constexpr std::uintmax_t kReportSlack = 64 * 1024;

std::string local_time(std::time_t t, const char* format) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[64];
  return std::strftime(text, sizeof text, format, &tm) ? std::string(text) : std::string();
}

std::string errno_text(int err) { return err ? std::strerror(err) : "write failed"; }

// A hidden work folder under the base; the report becomes visible only when complete.
bool make_partial(const fs::path& base, const fs::path& partial, std::error_code& ec) {
  fs::create_directories(base, ec);
  if (ec) return false;
  fs::remove_all(partial, ec);  // a work folder a crashed run left behind
  ec.clear();
  return fs::create_directory(partial, ec) && !ec;
}

// NAME, else NAME-2, NAME-3, ...: an earlier report of the same second and screen is never replaced.
fs::path free_name(const fs::path& base, const std::string& name) {
  std::error_code ec;
  fs::path target = base / name;
  for (int n = 2; fs::exists(target, ec) && n < 1000; ++n) target = base / (name + "-" + std::to_string(n));
  return target;
}

bool save_frame(const FrameBuffer& frame, const fs::path& file, int& err) {
  errno = 0;
  if (save_rgba_image(frame.rgba.data(), frame.width, frame.height, file.string())) return true;
  err = errno ? errno : EIO;
  return false;
}

struct Writer {
  const BugReportInput& in;
  const std::function<bool(const fs::path&)>& presented;

  std::string run() const {
    const std::time_t now = std::time(nullptr);
    const std::string stamp = local_time(now, "%Y-%m-%d_%H%M%S");
    const std::string when = local_time(now, "%Y-%m-%dT%H:%M:%S");
    const int screen = in.state ? in.state->screen : 0;
    const std::string name = stamp + "_L" + std::to_string(in.display_level) + "_S" + std::to_string(screen);
    const std::string partial_name = "." + name + ".partial";

    fs::path base = resolve_bug_report_dir();
    std::error_code ec;
    if (!make_partial(base, base / partial_name, ec)) {
      base = fallback_bug_report_dir();
      if (!make_partial(base, base / partial_name, ec)) {
        std::fprintf(stderr, "bug capture: could not create %s: %s\n", (base / name).string().c_str(),
                     ec.message().c_str());
        return {};
      }
    }
    const fs::path partial = base / partial_name;
    int err = 0;
    fill(partial, when, err);
    if (err == 0) {
      const fs::path target = free_name(base, name);
      fs::rename(partial, target, ec);
      if (!ec) {
        std::printf("bug report: %s\n", target.string().c_str());
        std::fflush(stdout);
        return target.string();
      }
      err = ec.value();
    }
    std::fprintf(stderr, "bug capture: could not write %s: %s\n", (base / name).string().c_str(),
                 errno_text(err).c_str());
    fs::remove_all(partial, ec);
    return {};
  }

  // Writes the pictures and report.md into the work folder; err stays 0 when everything required is there.
  void fill(const fs::path& dir, const std::string& when, int& err) const {
    if (!in.frame) {
      err = EINVAL;
      return;
    }
    const FrameBuffer& frame = *in.frame;
    const std::uintmax_t picture = frame.rgba.size();
    std::uintmax_t need = picture * 3 + kReportSlack;
    if (in.presented_shot) {
      need += static_cast<std::uintmax_t>(std::max(in.display.output_w, 0)) *
              static_cast<std::uintmax_t>(std::max(in.display.output_h, 0)) * 4u;
    }
    std::error_code ec;
    const fs::space_info space = fs::space(dir, ec);
    if (!ec && space.available < need) {
      err = ENOSPC;
      return;
    }
    if (!save_frame(frame, dir / "screenshot.png", err)) return;

    ReportShots shots;
    const std::vector<const core::Entity*> entities =
        in.state ? active_entities(*in.state) : std::vector<const core::Entity*>{};
    if (!in.is_boss && in.state) {
      const std::int32_t scale = std::max(frame.width / kNativeWidth, 1);
      FrameBuffer copy = frame;
      draw_collision_overlay(copy, *in.state, scale);
      shots.collision = optional_shot(copy, dir / "screenshot_collision.png");
      copy = frame;
      if (in.sprites) draw_entity_rings(copy, *in.state, *in.sprites, scale);
      shots.entities = optional_shot(copy, dir / "screenshot_entities.png");
    }
    if (in.presented_shot && presented) {
      shots.presented = presented(dir / "screenshot_presented.png");
      if (!shots.presented) std::fprintf(stderr, "bug capture: could not save the window's picture\n");
    }
    const std::string text = report_md_text(in, entities, when, shots);
    std::FILE* f = std::fopen((dir / "report.md").string().c_str(), "wb");
    if (!f) {
      err = errno ? errno : EIO;
      return;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
    const int write_err = errno;
    if (std::fclose(f) != 0 || !ok) err = write_err ? write_err : EIO;
  }

  static bool optional_shot(const FrameBuffer& picture, const fs::path& file) {
    int err = 0;
    if (save_frame(picture, file, err)) return true;
    std::fprintf(stderr, "bug capture: left out %s: %s\n", file.filename().string().c_str(),
                 errno_text(err).c_str());
    std::error_code ec;
    fs::remove(file, ec);
    return false;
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
  const std::function<bool(const fs::path&)> none;
  return Writer{in, none}.run();
}

std::string capture_bug_report_presented(const BugReportInput& in, SDL_Renderer* renderer,
                                         const std::function<void()>& present) {
  const std::function<bool(const fs::path&)> shot = [&](const fs::path& file) {
    if (present) present();
    return renderer && save_renderer_image(renderer, file.string());
  };
  return Writer{in, shot}.run();
}

}  // namespace vardoke::presentation
