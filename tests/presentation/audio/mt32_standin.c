/* A stand-in for the MT-32 emulation library, built by the tests: it checks the report handler it is
   given, accepts ROM files whose first line names their kind, and plays a square wave while a note is
   held, so that the loading path can be driven without the real library. */
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct handler_v0 {
  int (*get_version_id)(const struct handler_v0**);
  void (*print_debug)(void*, const char*, va_list);
  void* rest[13];
} handler_v0;

typedef struct {
  int roms;
  int notes;
  double rate;
  unsigned phase;
} context;

static void debug(const handler_v0* h, const char* fmt, ...) {
  va_list list;
  va_start(list, fmt);
  h->print_debug(NULL, fmt, list);
  va_end(list);
}

void* mt32emu_create_context(const handler_v0* handler, void* instance) {
  (void)instance;
  /* A version-0 table with every entry filled: a null one would make the real library print. */
  if (handler == NULL || handler->get_version_id(&handler) != 0 || handler->print_debug == NULL) return NULL;
  for (int i = 0; i < 13; ++i) {
    if (handler->rest[i] == NULL) return NULL;
  }
  debug(handler, "stand-in %d", 1);
  return calloc(1, sizeof(context));
}

void mt32emu_free_context(void* c) { free(c); }

int mt32emu_add_rom_file(void* c, const char* path) {
  FILE* f = fopen(path, "rb");
  if (f == NULL) return -1;
  char line[16] = {0};
  const size_t n = fread(line, 1, sizeof line - 1, f);
  fclose(f);
  if (n < 3 || (strncmp(line, "control", 7) != 0 && strncmp(line, "pcm", 3) != 0)) return -2;
  ((context*)c)->roms++;
  return 1;
}

void mt32emu_set_stereo_output_samplerate(void* c, double rate) { ((context*)c)->rate = rate; }

int mt32emu_open_synth(void* c) { return ((context*)c)->roms >= 2 && ((context*)c)->rate > 0 ? 0 : -1; }

int mt32emu_play_msg(void* c, uint32_t msg) {
  context* ctx = c;
  const unsigned status = msg & 0xF0, velocity = (msg >> 16) & 0xFF;
  if (status == 0x90 && velocity != 0) ctx->notes++;
  if ((status == 0x80 || (status == 0x90 && velocity == 0)) && ctx->notes > 0) ctx->notes--;
  return 0;
}

void mt32emu_render_bit16s(void* c, int16_t* out, uint32_t frames) {
  context* ctx = c;
  for (uint32_t i = 0; i < frames; ++i) {
    const int16_t v = ctx->notes > 0 ? ((ctx->phase++ / 50) % 2 ? 8000 : -8000) : 0;
    out[2 * i] = v;
    out[2 * i + 1] = v;
  }
}
