/*
 * Loads an MT-32 emulator library with dlopen, resolves the seven C functions it needs into a
 * table, and wraps a created context as a PcmMidiSynth. make_mt32_synth walks ROM folders and
 * model pairs until one control and PCM image pair is added, then sets the output rate and opens
 * the synthesizer. The returned object owns both the context and the library handle, and each MIDI
 * message reaches the library as one packed 32-bit word.
 */
#include "presentation/audio/mt32_synth.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "core/file_read.h"
#include "presentation/audio/synth_discovery.h"

namespace vardoke::presentation {
namespace {

// Our declarations of the library's C interface (version 0 of its report handler).
using Mt32Context = void*;
struct ReportHandlerV0;
struct ReportHandler {
  const ReportHandlerV0* v0;
};
// The table goes to the library as it is, so each entry must sit where the version-0 layout
// expects it.
struct ReportHandlerV0 {
  int (*get_version_id)(ReportHandler);
  void (*print_debug)(void*, const char*, va_list);
  void (*on_error_control_rom)(void*);
  void (*on_error_pcm_rom)(void*);
  void (*show_lcd_message)(void*, const char*);
  void (*on_midi_message_played)(void*);
  int (*on_midi_queue_overflow)(void*);
  void (*on_midi_system_realtime)(void*, std::uint8_t);
  void (*on_device_reset)(void*);
  void (*on_device_reconfig)(void*);
  void (*on_new_reverb_mode)(void*, std::uint8_t);
  void (*on_new_reverb_time)(void*, std::uint8_t);
  void (*on_new_reverb_level)(void*, std::uint8_t);
  void (*on_poly_state_changed)(void*, std::uint8_t);
  void (*on_program_changed)(void*, std::uint8_t, const char*, const char*);
};

// A handler that reports nothing: every entry is ours, since a null entry lets the library print.
const ReportHandlerV0 kQuietHandler = {
    [](ReportHandler) { return 0; },
    [](void*, const char*, va_list) {},
    [](void*) {},
    [](void*) {},
    [](void*, const char*) {},
    [](void*) {},
    [](void*) { return 0; },
    [](void*, std::uint8_t) {},
    [](void*) {},
    [](void*) {},
    [](void*, std::uint8_t) {},
    [](void*, std::uint8_t) {},
    [](void*, std::uint8_t) {},
    [](void*, std::uint8_t) {},
    [](void*, std::uint8_t, const char*, const char*) {},
};

// Once load_library returns a handle, each of these pointers is non-null.
struct Mt32Api {
  Mt32Context (*create_context)(ReportHandler, void*) = nullptr;
  void (*free_context)(Mt32Context) = nullptr;
  int (*add_rom_file)(Mt32Context, const char*) = nullptr;
  void (*set_stereo_output_samplerate)(Mt32Context, double) = nullptr;
  int (*open_synth)(Mt32Context) = nullptr;
  int (*play_msg)(Mt32Context, std::uint32_t) = nullptr;
  void (*render_bit16s)(Mt32Context, std::int16_t*, std::uint32_t) = nullptr;
};

struct LibraryCloser {
  void operator()(void* handle) const { dlclose(handle); }
};
using Library = std::unique_ptr<void, LibraryCloser>;

// A missing symbol leaves the field null and yields false, which stops the && chain in
// load_library.
template <typename F>
bool resolve(void* handle, const char* symbol, F& function) {
  function = reinterpret_cast<F>(dlsym(handle, symbol));
  return function != nullptr;
}

// The first library that loads and has every function, or none.
Library load_library(const std::vector<std::string>& names, Mt32Api& api) {
  for (const std::string& name : names) {
    // RTLD_NOW binds the library's symbols at load, so a library with unresolved dependencies
    // fails here rather than on a later call; a handle that lacks one of the functions is closed
    // when `handle` goes out of scope at the end of the iteration.
    Library handle(dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!handle) continue;
    void* h = handle.get();
    if (resolve(h, "mt32emu_create_context", api.create_context) && resolve(h, "mt32emu_free_context", api.free_context) &&
        resolve(h, "mt32emu_add_rom_file", api.add_rom_file) &&
        resolve(h, "mt32emu_set_stereo_output_samplerate", api.set_stereo_output_samplerate) &&
        resolve(h, "mt32emu_open_synth", api.open_synth) && resolve(h, "mt32emu_play_msg", api.play_msg) &&
        resolve(h, "mt32emu_render_bit16s", api.render_bit16s)) {
      return handle;
    }
  }
  return nullptr;
}

class Mt32Synth : public PcmMidiSynth {
 public:
  Mt32Synth(Library library, const Mt32Api& api, Mt32Context context)
      : library_(std::move(library)), api_(api), context_(context) {}
  ~Mt32Synth() override { api_.free_context(context_); }
  Mt32Synth(const Mt32Synth&) = delete;
  Mt32Synth& operator=(const Mt32Synth&) = delete;

  void send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override {
    // Status in the low byte, then the two data bytes: note-on 0x90, 60, 100 becomes 0x643C90. The
    // result of play_msg is ignored.
    api_.play_msg(context_, std::uint32_t{status} | std::uint32_t{data1} << 8 | std::uint32_t{data2} << 16);
  }
  void render(int frames, std::int16_t* out) override {
    // A zero or negative count is skipped, so the unsigned cast never sees a negative value.
    if (frames > 0) api_.render_bit16s(context_, out, static_cast<std::uint32_t>(frames));
  }

 private:
  Library library_;  // closed after the context is freed
  Mt32Api api_;
  Mt32Context context_;
};

}  // namespace

// Loads and resolves, then closes the library again as the returned handle is dropped.
bool mt32_library_loads(const std::vector<std::string>& library_names) {
  Mt32Api api;
  return load_library(library_names, api) != nullptr;
}

std::unique_ptr<PcmMidiSynth> make_mt32_synth(const std::string& rom_dir, int rate, const std::string& mt32_model,
                                              const AudioEnvironment& env,
                                              const std::vector<std::string>& library_names) {
  Mt32Api api;
  Library library = load_library(library_names, api);
  if (!library) return nullptr;
  // The instance pointer given to the callbacks is null; none of the quiet callbacks reads it.
  Mt32Context context = api.create_context(ReportHandler{&kQuietHandler}, nullptr);
  if (context == nullptr) return nullptr;
  // Frees the context on each failure once it exists; the library handle closes itself when this
  // function returns.
  const auto fail = [&] {
    api.free_context(context);
    return nullptr;
  };
  bool loaded = false;
  // Folders form the outer loop, so any pair found in an earlier folder is taken before the first
  // pair of a later folder.
  for (const std::string& folder : mt32_rom_dirs(rom_dir, env)) {
    const std::vector<std::string> listing = list_file_names(folder);
    if (listing.empty()) continue;
    for (const Mt32RomPair& pair : mt32_rom_pairs(mt32_model)) {
      const std::string control = find_name_ci(listing, pair.control);
      const std::string pcm = find_name_ci(listing, pair.pcm);
      if (control.empty() || pcm.empty()) continue;
      // The emulator reads the images whole: each must be a plain file of a ROM's size.
      const std::string refused = core::check_bounded_file(folder + "/" + control, core::kMt32RomLimit) +
                                  core::check_bounded_file(folder + "/" + pcm, core::kMt32RomLimit);
      // check_bounded_file yields empty text for an accepted file, so the joined result is empty
      // only when both images pass.
      if (!refused.empty()) {
        std::fprintf(stderr, "mt32: ROM not used: %s\n", refused.c_str());
        continue;
      }
      // A pair that cannot be added is passed over, with the same context, for the next one.
      if (api.add_rom_file(context, (folder + "/" + control).c_str()) < 0) continue;
      if (api.add_rom_file(context, (folder + "/" + pcm).c_str()) < 0) continue;
      std::printf("mt32: %s (%s + %s) from %s\n", pair.label, control.c_str(), pcm.c_str(), folder.c_str());
      loaded = true;
      break;
    }
    if (loaded) break;
  }
  if (!loaded) return fail();
  api.set_stereo_output_samplerate(context, rate);
  // A non-zero result counts as failure: the context is freed and no synthesizer is returned.
  if (api.open_synth(context) != 0) return fail();
  return std::make_unique<Mt32Synth>(std::move(library), api, context);
}

}  // namespace vardoke::presentation
