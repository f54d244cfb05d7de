// Readers of the original formats on inputs the size of the real files.
#include "formats/sqz.h"
#include "support/sample_bytes.h"
#include "support/sqz_writer.h"

#include <benchmark/benchmark.h>

namespace {

void BM_UnpackSqz(benchmark::State& state) {
  const std::vector<std::uint8_t> packed = vardoke::testkit::pack_sqz(vardoke::testkit::mixed_bytes(318000, 1991));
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
