/*
 * Correlates one fixed sequence with many moving ones through the Fourier transform. The
 * constructor chooses the transform size, tabulates the twiddle factors and transforms the fixed
 * sequence once; each correlate call then transforms only its moving sequence, multiplies the
 * spectra and transforms back. Since correlate changes no member, the table and the fixed spectrum
 * serve every call.
 */
#include "core/matching/correlation.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace cuewright {

namespace {

// The plain product, without the checks for infinities that std::complex's
// operator* makes on every call.
std::complex<double> times(std::complex<double> a, std::complex<double> b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

}  // namespace

// In-place radix-2 transform; the size is a power of two.
void Correlator::transform(std::vector<std::complex<double>>& x, bool inverse) const {
    const std::size_t n = x.size();
    // Puts the values in bit-reversed order, with j counting as i does but from the top bit down.
    // For n = 8, i = 1 gives j = 4, so x[1] and x[4] change places; the test i < j keeps a pair
    // from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1U;
        for (; (j & bit) != 0; bit >>= 1U) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1U) {
        const std::size_t half = length / 2;
        // One table serves all lengths: for n = 8, length 4 uses every second twiddle and length 8
        // every one.
        const std::size_t stride = n / length;
        for (std::size_t i = 0; i < n; i += length) {
            for (std::size_t k = 0; k < half; ++k) {
                const std::complex<double> w =
                    inverse ? std::conj(twiddles_[k * stride]) : twiddles_[k * stride];
                const std::complex<double> u = x[i + k];
                const std::complex<double> v = times(x[i + k + half], w);
                x[i + k] = u + v;
                x[i + k + half] = u - v;
            }
        }
    }
}

Correlator::Correlator(const std::vector<double>& fixed, std::size_t longest) : fixed_size_(fixed.size()) {
    // For 5 fixed values and a longest of 3, n is 8, enough for the 7 lags without overlap on the
    // circle. A moving sequence longer than `longest` would break this.
    std::size_t n = 1;
    while (n < fixed.size() + longest) n <<= 1U;
    twiddles_.resize(n / 2);
    for (std::size_t k = 0; k < n / 2; ++k)
        twiddles_[k] =
            std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n));
    fixed_spectrum_.assign(fixed.begin(), fixed.end());
    fixed_spectrum_.resize(n);
    transform(fixed_spectrum_, false);
}

std::vector<double> Correlator::correlate(const std::vector<double>& moving) const {
    const std::size_t n = fixed_spectrum_.size();
    std::vector<std::complex<double>> spectrum(moving.begin(), moving.end());
    spectrum.resize(n);
    transform(spectrum, false);
    // Conjugating the moving spectrum gives a correlation instead of a convolution: lag d sums
    // moving[m] * fixed[m + d].
    for (std::size_t i = 0; i < n; ++i) spectrum[i] = times(std::conj(spectrum[i]), fixed_spectrum_[i]);
    transform(spectrum, true);
    // Negative lags wrap to the end of the circular result.
    std::vector<double> result(moving.size() + fixed_size_ - 1);
    // The inverse transform leaves its sums n times too large.
    const double norm = 1.0 / static_cast<double>(n);
    // With 3 moving and 5 fixed values and n = 8, this is 2: result[0] and result[1] come from
    // spectrum[6] and spectrum[7], lags -2 and -1, and result[2] is lag 0. The moving sequence
    // must hold at least one value.
    const std::size_t negative = moving.size() - 1;
    for (std::size_t k = 0; k < negative; ++k) result[k] = spectrum[n - negative + k].real() * norm;
    for (std::size_t k = negative; k < result.size(); ++k) result[k] = spectrum[k - negative].real() * norm;
    return result;
}

}  // namespace cuewright
