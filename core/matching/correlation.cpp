#include "core/matching/correlation.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace cuewright {

namespace {

// In-place radix-2 transform; the size is a power of two.
void fourier_transform(std::vector<std::complex<double>>& x, bool inverse) {
    const std::size_t n = x.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1U;
        for (; (j & bit) != 0; bit >>= 1U) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1U) {
        const double angle = (inverse ? 2.0 : -2.0) * std::numbers::pi / static_cast<double>(length);
        const std::size_t half = length / 2;
        std::vector<std::complex<double>> twiddle(half);
        for (std::size_t k = 0; k < half; ++k) twiddle[k] = std::polar(1.0, angle * static_cast<double>(k));
        for (std::size_t i = 0; i < n; i += length) {
            for (std::size_t k = 0; k < half; ++k) {
                const std::complex<double> u = x[i + k];
                const std::complex<double> v = x[i + k + half] * twiddle[k];
                x[i + k] = u + v;
                x[i + k + half] = u - v;
            }
        }
    }
}

}  // namespace

Correlator::Correlator(const std::vector<double>& fixed, std::size_t longest) : fixed_size_(fixed.size()) {
    std::size_t n = 1;
    while (n < fixed.size() + longest) n <<= 1U;
    fixed_spectrum_.assign(fixed.begin(), fixed.end());
    fixed_spectrum_.resize(n);
    fourier_transform(fixed_spectrum_, false);
}

std::vector<double> Correlator::correlate(const std::vector<double>& moving) const {
    const std::size_t n = fixed_spectrum_.size();
    std::vector<std::complex<double>> spectrum(moving.begin(), moving.end());
    spectrum.resize(n);
    fourier_transform(spectrum, false);
    for (std::size_t i = 0; i < n; ++i) spectrum[i] = std::conj(spectrum[i]) * fixed_spectrum_[i];
    fourier_transform(spectrum, true);
    // Negative lags wrap to the end of the circular result.
    std::vector<double> result(moving.size() + fixed_size_ - 1);
    const double norm = 1.0 / static_cast<double>(n);
    for (std::size_t k = 0; k < result.size(); ++k) {
        const std::size_t circular = (k + n + 1 - moving.size()) % n;
        result[k] = spectrum[circular].real() * norm;
    }
    return result;
}

}  // namespace cuewright
