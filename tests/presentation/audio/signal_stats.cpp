/*
 * Measures rendered audio in double precision. left takes one channel out of interleaved 16-bit
 * stereo, and spectrum applies a Hann window, zero-pads, and runs an in-place radix-2 FFT. The
 * other functions read either the samples or the resulting Spectrum. peak_frequency,
 * magnitude_near, band_levels_db and spectral_centroid rely on the bin spacing that spectrum
 * stores in bin_hz, so a Spectrum must come from spectrum before it is queried. block_envelope
 * produces the per-block peaks that first_crossing scans for a threshold.
 */
#include "signal_stats.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace vardoke::presentation::signal_stats {

namespace {

// Iterative in-place forward transform with no scaling; a.size() must be a power of two, which
// spectrum ensures, or the bit-reversed indices and butterfly halves no longer line up.
void fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  // Bit-reversal permutation: j is i with its bits reversed, advanced by adding one at the top bit
  // with the carry running downward. Swapping only when i < j exchanges each pair once; for n = 8,
  // i = 1 pairs with j = 4 and i = 3 with j = 6.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; (j & bit) != 0; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Butterfly stages of doubling length; w steps through the len-th roots of unity e^(-2πik/len)
  // by repeated multiplication by w_len.
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2 * std::numbers::pi / static_cast<double>(len);
    const std::complex<double> w_len(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w(1);
      for (std::size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> u = a[i + k];
        const std::complex<double> v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= w_len;
      }
    }
  }
}

}  // namespace

// Left samples sit at the even indices; the loop also stops at the end of the data, so the result
// can be shorter than count.
std::vector<double> left(std::span<const std::int16_t> stereo, std::size_t from, std::size_t count) {
  std::vector<double> out;
  out.reserve(count);
  for (std::size_t i = from; i < from + count && 2 * i < stereo.size(); ++i) out.push_back(stereo[2 * i]);
  return out;
}

Spectrum spectrum(std::span<const double> signal, int rate) {
  // Pads to the smallest power of two at least twice the signal length, so 1000 samples give 2048
  // points; an empty signal gives size 1 and an empty magnitude.
  std::size_t size = 1;
  while (size < 2 * signal.size()) size <<= 1;
  std::vector<std::complex<double>> a(size);
  const double n = static_cast<double>(signal.size());
  for (std::size_t i = 0; i < signal.size(); ++i) {
    // Hann weights span only the real samples, not the padding; a single sample gets weight 0.
    const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / n);
    a[i] = signal[i] * w;
  }
  fft(a);
  Spectrum s;
  // Spacing follows the padded size: 1000 samples at 48000 Hz become 2048 points, so each bin is
  // 23.4375 Hz.
  s.bin_hz = static_cast<double>(rate) / static_cast<double>(size);
  // Only the lower half is kept, since for real input the upper half mirrors it.
  s.magnitude.resize(size / 2);
  for (std::size_t k = 0; k < size / 2; ++k) s.magnitude[k] = std::abs(a[k]);
  return s;
}

double peak_frequency(std::span<const double> signal, int rate) {
  const Spectrum s = spectrum(signal, rate);
  // Bins 1 to size - 2 are searched so both neighbours exist for the fit and DC is never chosen;
  // the spectrum needs at least three bins, which any signal of three or more samples gives.
  std::size_t best = 1;
  for (std::size_t k = 1; k + 1 < s.magnitude.size(); ++k) {
    if (s.magnitude[k] > s.magnitude[best]) best = k;
  }
  // Log magnitudes, kept finite at zero by the 1e-12, fit a parabola through three points whose
  // vertex lies offset bins from best. For example, l = 1, c = 2 and r = 1.5 give 0.5 × (-0.5) /
  // (-1.5) ≈ 0.167, which pulls the estimate toward the larger neighbour.
  const double l = std::log(s.magnitude[best - 1] + 1e-12);
  const double c = std::log(s.magnitude[best] + 1e-12);
  const double r = std::log(s.magnitude[best + 1] + 1e-12);
  const double offset = 0.5 * (l - r) / (l - 2 * c + r);
  return (static_cast<double>(best) + offset) * s.bin_hz;
}

double magnitude_near(const Spectrum& s, double hz) {
  // Rounds to the nearest bin, then takes the largest of up to five bins around it. Bins outside
  // the spectrum are skipped, so a frequency far beyond the range returns 0.
  const long centre = std::lround(hz / s.bin_hz);
  double best = 0;
  for (long k = centre - 2; k <= centre + 2; ++k) {
    if (k >= 0 && static_cast<std::size_t>(k) < s.magnitude.size()) best = std::max(best, s.magnitude[static_cast<std::size_t>(k)]);
  }
  return best;
}

// Bands are half-open [edges[b], edges[b + 1]), and a bin belongs to one when its frequency k ×
// bin_hz falls inside. At least two edges are needed, because the largest band is read from the
// result.
std::vector<double> band_levels_db(const Spectrum& s, std::span<const double> edges) {
  std::vector<double> energy;
  for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
    double e = 0;
    for (std::size_t k = 0; k < s.magnitude.size(); ++k) {
      const double hz = static_cast<double>(k) * s.bin_hz;
      if (hz >= edges[b] && hz < edges[b + 1]) e += s.magnitude[k] * s.magnitude[k];
    }
    energy.push_back(e);
  }
  const double top = *std::max_element(energy.begin(), energy.end());
  // The strongest band becomes 0 dB and the others negative; a band holding a hundredth of the top
  // energy reads -20 dB, and the 1e-12 keeps empty bands finite.
  for (double& e : energy) e = 10 * std::log10((e + 1e-12) / (top + 1e-12));
  return energy;
}

double rms(std::span<const double> signal) {
  double sum = 0;
  for (double x : signal) sum += x * x;
  // An empty signal returns 0 instead of dividing by a zero count.
  return signal.empty() ? 0 : std::sqrt(sum / static_cast<double>(signal.size()));
}

double peak_abs(std::span<const double> signal) {
  double peak = 0;
  for (double x : signal) peak = std::max(peak, std::abs(x));
  return peak;
}

double spectral_centroid(const Spectrum& s) {
  double weighted = 0;
  double total = 0;
  // Starts at bin 1 so DC does not pull the power-weighted mean frequency down; all-zero power
  // returns 0.
  for (std::size_t k = 1; k < s.magnitude.size(); ++k) {
    const double p = s.magnitude[k] * s.magnitude[k];
    weighted += p * static_cast<double>(k) * s.bin_hz;
    total += p;
  }
  return total > 0 ? weighted / total : 0;
}

std::vector<double> block_envelope(std::span<const double> signal, std::size_t block) {
  std::vector<double> env;
  // Only whole blocks count and a trailing partial block is dropped, so 1000 samples in blocks of
  // 300 give three values; block must be nonzero or i never advances.
  for (std::size_t i = 0; i + block <= signal.size(); i += block) env.push_back(peak_abs(signal.subspan(i, block)));
  return env;
}

long first_crossing(std::span<const double> envelope, std::size_t from, double threshold, bool rising) {
  for (std::size_t i = from; i < envelope.size(); ++i) {
    // A from at or past the end skips the loop and returns -1.
    if (rising ? envelope[i] >= threshold : envelope[i] <= threshold) return static_cast<long>(i);
  }
  return -1;
}

std::vector<double> zero_crossing_pitch(std::span<const double> signal, int rate, int periods) {
  std::vector<double> crossings;
  for (std::size_t i = 1; i < signal.size(); ++i) {
    // Only negative-to-nonnegative steps count. The crossing is placed by linear interpolation, so
    // -1 followed by 3 at index i gives i - 1 + 0.25.
    if (signal[i - 1] < 0 && signal[i] >= 0) {
      crossings.push_back(static_cast<double>(i - 1) + signal[i - 1] / (signal[i - 1] - signal[i]));
    }
  }
  std::vector<double> pitch;
  // Groups do not overlap, and each yields periods × rate over its span in samples; 4 periods
  // spanning 436.36 samples at 48000 Hz give 440 Hz. periods must be positive, or i never
  // advances.
  for (std::size_t i = 0; i + static_cast<std::size_t>(periods) < crossings.size(); i += static_cast<std::size_t>(periods)) {
    pitch.push_back(periods * static_cast<double>(rate) / (crossings[i + static_cast<std::size_t>(periods)] - crossings[i]));
  }
  return pitch;
}

}  // namespace vardoke::presentation::signal_stats
