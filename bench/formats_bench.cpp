// Readers of the original formats on inputs the size of the real files.
#include "formats/sqz.h"
#include "support/sqz_writer.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Executable-like bytes: runs, repeated phrases and noise, packing to about 250 KB.
std::vector<std::uint8_t> executable_like(std::size_t n) {
  std::mt19937 rng(1991);
  std::vector<std::uint8_t> out;
  out.reserve(n);
  while (out.size() < n) {
    switch (rng() % 3) {
      case 0: out.insert(out.end(), rng() % 24, static_cast<std::uint8_t>(rng())); break;
      case 1:
        if (out.size() > 64) {
          const std::size_t from = rng() % (out.size() - 32);
          for (std::size_t i = 0; i < 4 + rng() % 28; ++i) out.push_back(out[from + i]);
        }
        break;
      default:
        for (unsigned i = 0; i < rng() % 16; ++i) out.push_back(static_cast<std::uint8_t>(rng()));
    }
  }
  out.resize(n);
  return out;
}

void BM_UnpackSqz(benchmark::State& state) {
  const std::vector<std::uint8_t> packed = vardoke::testkit::pack_sqz(executable_like(318000));
  const std::size_t unpacked = vardoke::formats::sqz_declared_length(packed);
  for (auto _ : state) {
    auto out = vardoke::formats::unpack_sqz(packed);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["packed_bytes"] = static_cast<double>(packed.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * unpacked));
}
BENCHMARK(BM_UnpackSqz);

}  // namespace

BENCHMARK_MAIN();
