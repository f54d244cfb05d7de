#pragma once
// Measurements on rendered audio for the statistical comparison of FM emulators: spectrum peak,
// harmonic profile, band energies, envelope and its threshold crossings, zero-crossing pitch.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vardoke::presentation::signal_stats {

// The left channel of interleaved stereo frames [from, from + count), as doubles.
std::vector<double> left(std::span<const std::int16_t> stereo, std::size_t from, std::size_t count);

// Magnitude spectrum of a Hann-windowed signal zero-padded to a power of two; bin k is k * rate / size.
struct Spectrum {
  std::vector<double> magnitude;
  double bin_hz = 0;
};
Spectrum spectrum(std::span<const double> signal, int rate);

// Frequency of the strongest spectral peak, refined by a parabola through the log magnitudes.
double peak_frequency(std::span<const double> signal, int rate);

// Largest magnitude within two bins of `hz`.
double magnitude_near(const Spectrum& s, double hz);

// Energy in bands between consecutive edges (Hz), in dB relative to the strongest band.
std::vector<double> band_levels_db(const Spectrum& s, std::span<const double> edges);

double rms(std::span<const double> signal);
double peak_abs(std::span<const double> signal);
double spectral_centroid(const Spectrum& s);

// Peak absolute value in consecutive blocks of `block` samples.
std::vector<double> block_envelope(std::span<const double> signal, std::size_t block);

// Index of the first entry at or after `from` that is >= threshold (rising) or <= threshold (falling);
// -1 when there is none.
long first_crossing(std::span<const double> envelope, std::size_t from, double threshold, bool rising);

// Frequencies (Hz) of successive groups of `periods` periods, from positive-going zero crossings.
std::vector<double> zero_crossing_pitch(std::span<const double> signal, int rate, int periods);

}  // namespace vardoke::presentation::signal_stats
