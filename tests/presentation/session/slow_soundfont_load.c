/* Preloaded into the program by the tests: FluidSynth's SoundFont load, held back as a slow disk or a
   busy machine holds back a SoundFont of a hundred megabytes and more.
     SLOW_SFLOAD_MS        how long the load is held before it reads the file (milliseconds)
     SLOW_SFLOAD_QUIT_MS   when set, this long into the hold the process is sent a SIGTERM, as a player
                           quitting then would, and the moment is written to SLOW_SFLOAD_MARK
     SLOW_SFLOAD_MARK      the file that receives that moment (CLOCK_MONOTONIC, nanoseconds) */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static long env_ms(const char* name) {
  const char* text = getenv(name);
  return text != NULL ? atol(text) : 0;
}

static void hold(long ms) {
  struct timespec left = {ms / 1000, (ms % 1000) * 1000000L};
  while (ms > 0 && nanosleep(&left, &left) != 0) {
  }
}

int fluid_synth_sfload(void* synth, const char* filename, int reset_presets) {
  int (*real)(void*, const char*, int) = (int (*)(void*, const char*, int))dlsym(RTLD_NEXT, "fluid_synth_sfload");
  long total = env_ms("SLOW_SFLOAD_MS");
  if (getenv("SLOW_SFLOAD_QUIT_MS") != NULL) {
    const long quit = env_ms("SLOW_SFLOAD_QUIT_MS");
    hold(quit);
    total -= quit;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* mark = getenv("SLOW_SFLOAD_MARK");
    FILE* file = mark != NULL ? fopen(mark, "w") : NULL;
    if (file != NULL) {
      fprintf(file, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
      fclose(file);
    }
    kill(getpid(), SIGTERM);
  }
  hold(total);
  return real != NULL ? real(synth, filename, reset_presets) : -1;
}
