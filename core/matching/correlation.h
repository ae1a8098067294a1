#pragma once

#include <complex>
#include <vector>

namespace cuewright {

// Cross-correlation against one fixed sequence by the fast Fourier transform:
// the fixed side is transformed once, each other sequence once per call.
class Correlator {
public:
    // `longest` bounds the length of the sequences later correlated.
    Correlator(const std::vector<double>& fixed, std::size_t longest);

    // c[k + moving.size() - 1] = sum over i of moving[i] x fixed[i + k], for
    // every k from -(moving.size() - 1) to fixed.size() - 1.
    std::vector<double> correlate(const std::vector<double>& moving) const;

private:
    void transform(std::vector<std::complex<double>>& x, bool inverse) const;

    std::size_t fixed_size_;
    std::vector<std::complex<double>> twiddles_;  // e^(-2 pi i k / n), k < n / 2
    std::vector<std::complex<double>> fixed_spectrum_;
};

}  // namespace cuewright
