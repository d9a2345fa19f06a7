// Continued fractions by the forward recurrence. The caller decides when to stop and to rescale.
#pragma once

#include <utility>

namespace cladovex {

// The last two convergents P / Q.
struct CONVERGENTS {
  double PreviousP;
  double PreviousQ;
  double P;
  double Q;

  double Value() const { return P / Q; }

  void Append(double Numerator, double Denominator) {
    PreviousP = std::exchange(P, Denominator * P + Numerator * PreviousP);
    PreviousQ = std::exchange(Q, Denominator * Q + Numerator * PreviousQ);
  }

  // Keeps the terms in range without changing the convergents.
  void Divide(double Scale) {
    *this = {PreviousP / Scale, PreviousQ / Scale, P / Scale, Q / Scale};
  }
};

// Legendre's fraction for the upper incomplete gamma integral divided by X^A e^-X.
class GAMMAFRACTION : public CONVERGENTS {
 public:
  GAMMAFRACTION(double A, double X)
      : CONVERGENTS{1, X, X + 1, X * (1 - A + X + 1)}, Factor(1 - A), Denominator(1 - A + X + 1) {}

  void Advance() {
    Count += 1;
    Factor += 1;
    Denominator += 2;
    Append(-Factor * Count, Denominator);
  }

 private:
  double Count = 0;
  double Factor;
  double Denominator;
};

}  // namespace cladovex
