#include "records/stones.h"

#include <gsl/gsl_cdf.h>
#include <gsl/gsl_errno.h>

#include <algorithm>
#include <cmath>

namespace cladovex {
namespace {

// Not far beyond this shape, the search for a quantile can go on for ever.
constexpr double MaxShape = 1e5;

double UpperQuantile(double Tail, double Alpha, double Beta) {
  const double Quantile = gsl_cdf_beta_Qinv(Tail, Alpha, Beta);
  if (!std::isnan(Quantile)) return Quantile;

  // That search gives up on some lopsided distributions, such as Beta(0.05, 1). Bisection does not.
  RANGE Bracket = {0, 1};
  for (int Halving = 0; Halving < 100; Halving++) {
    const double Middle = Bracket.Middle();
    (gsl_cdf_beta_Q(Middle, Alpha, Beta) > Tail ? Bracket.Min : Bracket.Max) = Middle;
  }
  return Bracket.Min;
}

}  // namespace

std::optional<STONES> CratesStones(int NoStones, int ItPerStone, double Alpha, double Beta) {
  if (std::max(Alpha, Beta) > MaxShape) return std::nullopt;
  // A search that does not converge then gives NaN instead of aborting the process.
  gsl_set_error_handler_off();

  STONES Stones = {.Power = std::vector<double>(NoStones),
                   .Alpha = Alpha,
                   .Beta = Beta,
                   .ItPerStone = ItPerStone};
  for (int Stone = 0; Stone < NoStones; Stone++)
    Stones.Power[Stone] = UpperQuantile((Stone + 1.0) / NoStones, Alpha, Beta);
  return Stones;
}

}  // namespace cladovex
