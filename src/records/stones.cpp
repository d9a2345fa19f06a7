#include "records/stones.h"

#include <gsl/gsl_cdf.h>
#include <gsl/gsl_errno.h>

namespace cladovex {

std::optional<STONES> CratesStones(int NoStones, int ItPerStone, double Alpha, double Beta) {
  // A search that does not converge then gives NaN instead of aborting the process.
  gsl_set_error_handler_off();

  STONES Stones = {.Power = std::vector<double>(NoStones),
                   .Alpha = Alpha,
                   .Beta = Beta,
                   .ItPerStone = ItPerStone};
  double Previous = 1;
  for (int Stone = 0; Stone < NoStones; Stone++) {
    const double Power = gsl_cdf_beta_Qinv((Stone + 1.0) / NoStones, Alpha, Beta);
    if (!RANGE{0, Previous}.Holds(Power)) return std::nullopt;
    Previous = Stones.Power[Stone] = Power;
  }
  return Stones;
}

}  // namespace cladovex
