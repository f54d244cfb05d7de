// Filling the effects bank: the backend's pre-render during construction, then the game's digital
// recordings, which take the place of any effect the chosen backend does not provide.
#include "presentation/audio/sdl_audio.h"
#include "presentation/audio/sfx_render.h"
#include "presentation/audio/sfx_samples.h"

namespace vardoke::presentation {
namespace {

struct SfxFile {
  const char* effect;
  const char* member;
};

constexpr SfxFile kSfxBankFiles[] = {
    {"SFX_HIT", "MASSUE2.VOC"},
    {"SFX_JUMP_APEX", "RESSORT.VOC"},
    {"SFX_GENERIC", "BONUS.VOC"},
};

}  // namespace

void SdlAudio::prerender_opl_sfx() {
  if (device == 0) return;
  for (const std::string& name : prepare::sfx_names()) {
    const prepare::SfxCatalogEntry* entry = prepare::find_sfx(name);
    if (entry == nullptr) continue;
    const std::vector<std::int16_t> stereo = render_sfx(*entry, rate);
    if (stereo.empty()) continue;
    std::vector<std::int16_t> mono(stereo.size() / 2);
    for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = stereo[2 * i];
    std::lock_guard lock(mixer_mutex);
    sfx_bank[name] = std::move(mono);  // a replaced entry keeps its vector object
  }
}

void SdlAudio::prerender_synth_sfx() {
  if (!synth_sfx || !synth || device == 0) return;
  // The mixer renders music through the same synthesizer: hold the lock while driving it.
  std::lock_guard lock(mixer_mutex);
  if (!loaded_effects_.empty()) {
    // Rendered beside the SoundFont's load; they take the place of the recordings played meanwhile.
    for (auto& [name, samples] : loaded_effects_) sfx_bank[name] = std::move(samples);  // vectors stay in place
    loaded_effects_.clear();
    return;
  }
  for (const GmSfxSpec& spec : gm_sfx_specs()) sfx_bank[spec.name] = render_gm_sfx(*synth, spec, rate);
}

void SdlAudio::load_sfx_bank(const MemberLookup& lookup) {
  handle_device_loss();
  for (const SfxFile& file : kSfxBankFiles) {
    const std::vector<std::uint8_t>* bytes = lookup(file.member);  // an empty function throws
    if (bytes == nullptr) continue;
    const std::vector<formats::VocBlock> blocks = formats::parse_voc(*bytes);
    if (blocks.empty()) continue;
    add_dac_sfx(file.effect, blocks.front());
  }
}

void SdlAudio::add_dac_sfx(const std::string& name, const formats::VocBlock& block) {
  if (opl_sfx && prepare::find_sfx(name) != nullptr) return;
  {
    std::lock_guard lock(mixer_mutex);
    if (synth_sfx && sfx_bank.contains(name)) return;
  }
  std::vector<std::int16_t> pcm = dac_sfx_samples(block, rate);
  if (pcm.empty()) return;
  std::lock_guard lock(mixer_mutex);
  sfx_bank[name] = std::move(pcm);
}

}  // namespace vardoke::presentation
