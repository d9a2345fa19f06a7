#include "likelihood/discrete/fourexplanes.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "likelihood/discrete/lanes.h"

namespace cladovex::fourstates {

#ifdef CLADOVEX_FOUR_LANES

// The instructions of the pruning's lanes, which are not those of this namespace's HasLanes.
bool CanExpInLanes() { return cladovex::HasLanes(); }

EXPLANES void ExpInLanes(const double* X, double T, double* Y) {
  _mm256_storeu_pd(Y, ExpInRegister(X, T));
}

void ExpOneByOne(const double* X, double T, double* Y, int Lanes) {
  for (int Lane = 0; Lane < 4; Lane++)
    if (Lanes >> Lane & 1) Y[Lane] = std::exp(X[Lane] * T);
}

bool ExpTakesLanes() {
  static const bool Takes = [] {
    if (!CanExpInLanes()) return false;
    // The ends of the path, and arguments whose result changes where the rounding to K, the low
    // part of the polynomial, its first sum or the result is taken without fusing, or where all of
    // them are, as in a build without FMA.
    constexpr double Hard[] = {0x1p-54,
                               -0x1p-54,
                               0x1.fffffffffffffp+8,
                               -0x1.fffffffffffffp+8,
                               -0x1.ec9155c84ac89p+3,
                               0x1.f45547fccf232p+6,
                               -0x1.128208a4184b8p+5,
                               -0x1.8e2bee2917e54p+4,
                               0x1.ebf8e721703dp+5,
                               0x1.784fa34e3e6b8p+8,
                               -0x1.7dcf02ccf983bp+8,
                               0x1.4ab99b14e8ca4p+7,
                               0x1.be23c5a3dc468p+6,
                               -0x1.4810e1cab9dp+0,
                               0x1.71547652b82fep-1,
                               -0x1.71547652b82fep-1};
    static_assert(std::size(Hard) % 4 == 0);
    for (size_t First = 0; First < std::size(Hard); First += 4) {
      double Lanes[4];
      ExpInLanes(Hard + First, 1, Lanes);
      for (int K = 0; K < 4; K++)
        if (std::bit_cast<std::uint64_t>(Lanes[K]) !=
            std::bit_cast<std::uint64_t>(std::exp(Hard[First + K])))
          return false;
    }
    return true;
  }();
  return Takes;
}

#else

bool CanExpInLanes() { return false; }
bool ExpTakesLanes() { return false; }
void ExpInLanes(const double* X, double T, double* Y) {
  for (int K = 0; K < 4; K++) Y[K] = std::exp(X[K] * T);
}

#endif

}  // namespace cladovex::fourstates
