// The exponentials of four numbers in one vector register, for the steps that take them from
// there. Only the functions marked EXPLANES use the instructions, and they run only where
// CanExpInLanes.
#pragma once

#include "likelihood/discrete/fourexp.h"

#ifdef CLADOVEX_FOUR_LANES
#include <immintrin.h>

namespace cladovex::fourstates {

// The steps of glibc's exp as built for processors with FMA, which fuses each multiplication with
// the addition that takes its product, and no other step.
#define EXPLANES [[gnu::target("avx2,fma")]]

namespace exptable {

// 2^(I / 128) = Scale (1 + Tail), where Scale is 2^(I / 128) rounded to a double and Tail the rest
// relative to it, rounded. ScaleBits holds the bits of Scale less I << 45, so that adding K << 45
// for K = 128 J + I gives the bits of 2^J Scale.
// clang-format off
alignas(64) inline constexpr double Tails[128] = {
                       0.0,  0x1.b3b4f1a88bf6ep-54, -0x1.160139cd8dc5dp-56, -0x1.05e7a108766d1p-54,
     0x1.cd2523567f613p-55, -0x1.bce8023f98efap-55,  0x1.0f74e61e6c861p-57,  0x1.0a3e45b33d399p-54,
     0x1.79aa65d837b6dp-54,  0x1.eb51a92fdeffcp-55,  0x1.ebe3d702f9cd1p-60, -0x1.a033489906e0bp-57,
    -0x1.556522a2fbd0ep-54, -0x1.080ef8c4eea55p-58, -0x1.1c923b9d5f416p-54,  0x1.0d3e3e95c55afp-55,
    -0x1.01b15eaa59348p-55, -0x1.f1ff055de323dp-55,  0x1.b898c3f1353bfp-55, -0x1.6d99c7611eb26p-54,
     0x1.aecf73e3a2f60p-54, -0x1.fe782cb86389dp-55,  0x1.a6f4144a6c38dp-55,  0x1.07a05b0e4047dp-55,
     0x1.68efde3a8a894p-54,  0x1.75e18f274487dp-55,  0x1.0472b981fe7f2p-55, -0x1.6b87b3f71085ep-54,
     0x1.2f7e16d09ab31p-55, -0x1.d219b1a6fbffap-60,  0x1.b3782720c0ab4p-55,  0x1.e149289cecb8fp-57,
     0x1.34d754db0abb6p-55,  0x1.64201e2ac744cp-55,  0x1.fdd395dd3f84ap-55, -0x1.6a3803b8e5b04p-55,
    -0x1.24aedcc4b5068p-54, -0x1.907f81b512d8ep-54, -0x1.1d1e83e9436d2p-56, -0x1.91919b3ce1b15p-54,
     0x1.59f48a72a4c6dp-55, -0x1.312607a28698ap-54, -0x1.8a78f4817895bp-58, -0x1.c2c9b67499a1bp-56,
     0x1.363ed60c2ac11p-59,  0x1.666093b0664efp-54,  0x1.ecce1daa10379p-57,  0x1.3ff8e3f0f1230p-54,
     0x1.690cebb7aafb0p-56,  0x1.31dbdeb54e077p-54, -0x1.f94340071a38ep-55, -0x1.7deccdc93a349p-55,
    -0x1.8dec6bd0f385fp-56, -0x1.61246ec7b5cf6p-55,  0x1.3350518fdd78ep-54,  0x1.b98b72f8a9b05p-56,
     0x1.063e1e21c5409p-54,  0x1.4c7855019c6eap-60,  0x1.432e62b64c035p-54, -0x1.ce44a6199769fp-55,
    -0x1.c33c53bef4da8p-55, -0x1.45378892be9aep-55, -0x1.3cedd78565858p-54,  0x1.710aa807e1964p-58,
    -0x1.3b3efbf5e2228p-54, -0x1.a12ad8734b982p-57, -0x1.367efb86da9eep-57, -0x1.0dc3d54e08851p-55,
    -0x1.81f647e5a3ecfp-56, -0x1.6ee4ac08b7db0p-55, -0x1.619321e55e68ap-55,  0x1.09ccb5e09d4d3p-54,
    -0x1.b32dcb94da51dp-56,  0x1.4ecfd5467c06bp-54,  0x1.5ebe1abd66c55p-57, -0x1.8a1c52fb3cf42p-55,
    -0x1.369b6f13b3734p-54, -0x1.05e843a19ff1ep-55, -0x1.4d450d872576ep-54,  0x1.0ad675b0e8a00p-54,
     0x1.db72fc1f0eab4p-55, -0x1.5b6609cc5e7ffp-57,  0x1.bf68359f35f44p-56, -0x1.3091fa71e3d83p-54,
    -0x1.da9b88b6c1e29p-58, -0x1.c23f97c90b959p-57, -0x1.2434322f4f9aap-54, -0x1.5ca6cd7668e4bp-55,
     0x1.1affc2b91ce27p-56,  0x1.dd235e10a73bbp-57, -0x1.7c50422622263p-55,  0x1.b1c86e3e231d5p-55,
    -0x1.1bbd1d3bcbb15p-54,  0x1.0cc319cee31d2p-54,  0x1.469846e735ab3p-55, -0x1.2dfcd978e9db4p-55,
     0x1.c1a7792cb3387p-55, -0x1.07b8f4ad1d9fap-54, -0x1.5c3d956dcaebap-58, -0x1.0a40e3da6f640p-54,
    -0x1.8d6f438ad9334p-57, -0x1.1eee26b588a35p-54,  0x1.4ffd70a5fddcdp-56, -0x1.1bdfbfa9298acp-54,
     0x1.36eae30af0cb3p-56,  0x1.ee3325c9ffd94p-55,  0x1.4e08fd10959acp-55,  0x1.3cdaf384e1a67p-57,
     0x1.76b2c6c921968p-57, -0x1.08a1883ccb5d2p-55, -0x1.fad5d3ffffa6fp-55, -0x1.00dae3875a949p-54,
     0x1.4a385a63d07a7p-56, -0x1.2919e2040220fp-55,  0x1.e5a50d5c192acp-55,  0x1.43a59ac016b4bp-55,
    -0x1.2d52107b43e1fp-55, -0x1.92ab93b470dc9p-55,  0x1.4b604603a88d3p-56,  0x1.3c5ec519d7271p-55,
    -0x1.ff7128fd391f0p-55, -0x1.dae98e223747dp-55,  0x1.ec3bc41aa2008p-55,  0x1.42b94c3a9eb32p-55,
     0x1.a64a931d185eep-55, -0x1.e37bae43be3edp-55,  0x1.7893b4d91cd9dp-56,  0x1.305c14160cc89p-58,
};

alignas(64) inline constexpr long long ScaleBits[128] = {
    0x3ff0000000000000, 0x3feff63da9fb3335, 0x3fefec9a3e778061, 0x3fefe315e86e7f85,
    0x3fefd9b0d3158574, 0x3fefd06b29ddf6de, 0x3fefc74518759bc8, 0x3fefbe3ecac6f383,
    0x3fefb5586cf9890f, 0x3fefac922b7247f7, 0x3fefa3ec32d3d1a2, 0x3fef9b66affed31b,
    0x3fef9301d0125b51, 0x3fef8abdc06c31cc, 0x3fef829aaea92de0, 0x3fef7a98c8a58e51,
    0x3fef72b83c7d517b, 0x3fef6af9388c8dea, 0x3fef635beb6fcb75, 0x3fef5be084045cd4,
    0x3fef54873168b9aa, 0x3fef4d5022fcd91d, 0x3fef463b88628cd6, 0x3fef3f49917ddc96,
    0x3fef387a6e756238, 0x3fef31ce4fb2a63f, 0x3fef2b4565e27cdd, 0x3fef24dfe1f56381,
    0x3fef1e9df51fdee1, 0x3fef187fd0dad990, 0x3fef1285a6e4030b, 0x3fef0cafa93e2f56,
    0x3fef06fe0a31b715, 0x3fef0170fc4cd831, 0x3feefc08b26416ff, 0x3feef6c55f929ff1,
    0x3feef1a7373aa9cb, 0x3feeecae6d05d866, 0x3feee7db34e59ff7, 0x3feee32dc313a8e5,
    0x3feedea64c123422, 0x3feeda4504ac801c, 0x3feed60a21f72e2a, 0x3feed1f5d950a897,
    0x3feece086061892d, 0x3feeca41ed1d0057, 0x3feec6a2b5c13cd0, 0x3feec32af0d7d3de,
    0x3feebfdad5362a27, 0x3feebcb299fddd0d, 0x3feeb9b2769d2ca7, 0x3feeb6daa2cf6642,
    0x3feeb42b569d4f82, 0x3feeb1a4ca5d920f, 0x3feeaf4736b527da, 0x3feead12d497c7fd,
    0x3feeab07dd485429, 0x3feea9268a5946b7, 0x3feea76f15ad2148, 0x3feea5e1b976dc09,
    0x3feea47eb03a5585, 0x3feea34634ccc320, 0x3feea23882552225, 0x3feea155d44ca973,
    0x3feea09e667f3bcd, 0x3feea012750bdabf, 0x3fee9fb23c651a2f, 0x3fee9f7df9519484,
    0x3fee9f75e8ec5f74, 0x3fee9f9a48a58174, 0x3fee9feb564267c9, 0x3feea0694fde5d3f,
    0x3feea11473eb0187, 0x3feea1ed0130c132, 0x3feea2f336cf4e62, 0x3feea427543e1a12,
    0x3feea589994cce13, 0x3feea71a4623c7ad, 0x3feea8d99b4492ed, 0x3feeaac7d98a6699,
    0x3feeace5422aa0db, 0x3feeaf3216b5448c, 0x3feeb1ae99157736, 0x3feeb45b0b91ffc6,
    0x3feeb737b0cdc5e5, 0x3feeba44cbc8520f, 0x3feebd829fde4e50, 0x3feec0f170ca07ba,
    0x3feec49182a3f090, 0x3feec86319e32323, 0x3feecc667b5de565, 0x3feed09bec4a2d33,
    0x3feed503b23e255d, 0x3feed99e1330b358, 0x3feede6b5579fdbf, 0x3feee36bbfd3f37a,
    0x3feee89f995ad3ad, 0x3feeee07298db666, 0x3feef3a2b84f15fb, 0x3feef9728de5593a,
    0x3feeff76f2fb5e47, 0x3fef05b030a1064a, 0x3fef0c1e904bc1d2, 0x3fef12c25bd71e09,
    0x3fef199bdd85529c, 0x3fef20ab5fffd07a, 0x3fef27f12e57d14b, 0x3fef2f6d9406e7b5,
    0x3fef3720dcef9069, 0x3fef3f0b555dc3fa, 0x3fef472d4a07897c, 0x3fef4f87080d89f2,
    0x3fef5818dcfba487, 0x3fef60e316c98398, 0x3fef69e603db3285, 0x3fef7321f301b460,
    0x3fef7c97337b9b5f, 0x3fef864614f5a129, 0x3fef902ee78b3ff6, 0x3fef9a51fbc74c83,
    0x3fefa4afa2a490da, 0x3fefaf482d8e67f1, 0x3fefba1bee615a27, 0x3fefc52b376bba97,
    0x3fefd0765b6e4540, 0x3fefdbfdad9cbe14, 0x3fefe7c1819e90d8, 0x3feff3c22b8f71f1,
};
// clang-format on

inline constexpr double InvLn2N = 0x1.71547652b82fep+7;  // 128 / ln 2
// Adding it rounds to an integer in the low bits of the significand.
inline constexpr double Shift = 0x1.8p52;
// -ln 2 / 128 in two parts. The first has 36 bits, so that K times it is exact for |K| < 2^17.
inline constexpr double NegLn2HiN = -0x1.62e42fefa0000p-8;
inline constexpr double NegLn2LoN = -0x1.cf79abc9e3b3ap-47;
// exp(R) - 1 - R for |R| <= ln 2 / 256, the coefficients of R^2 to R^5.
inline constexpr double C2 = 0x1.ffffffffffdbdp-2;
inline constexpr double C3 = 0x1.555555555543cp-3;
inline constexpr double C4 = 0x1.55555cf172b91p-5;
inline constexpr double C5 = 0x1.1111167a4d017p-7;

// The ends of the path that the table and polynomial take: below it, exp gives 1 + X; from the
// top on, the scale may overflow or fall among the subnormals.
inline constexpr double Least = 0x1p-54;
inline constexpr double Largest = 512;

EXPLANES inline __m256d Set(double X) { return _mm256_set1_pd(X); }

}  // namespace exptable

// Y[K] = std::exp(X[K] T) for the lanes K in Lanes, one by one.
void ExpOneByOne(const double* X, double T, double* Y, int Lanes);

// std::exp(X[K] T) in lane K, as ExpInLanes gives them.
EXPLANES inline __m256d ExpInRegister(const double* X, double T) {
  using namespace exptable;
  const __m256d In = _mm256_mul_pd(_mm256_loadu_pd(X), Set(T));
  const __m256d Magnitude = _mm256_andnot_pd(Set(-0.0), In);
  const __m256d Tiny = _mm256_cmp_pd(Magnitude, Set(Least), _CMP_LT_OQ);
  const int Fast =
      _mm256_movemask_pd(_mm256_and_pd(_mm256_cmp_pd(Magnitude, Set(Least), _CMP_GE_OQ),
                                       _mm256_cmp_pd(Magnitude, Set(Largest), _CMP_LT_OQ)));

  const __m256d Shifted = _mm256_fmadd_pd(In, Set(InvLn2N), Set(Shift));
  const __m256i K = _mm256_castpd_si256(Shifted);
  const __m256d Whole = _mm256_sub_pd(Shifted, Set(Shift));
  const __m256d R =
      _mm256_fmadd_pd(Whole, Set(NegLn2LoN), _mm256_fmadd_pd(Whole, Set(NegLn2HiN), In));

  const __m256i Index = _mm256_and_si256(K, _mm256_set1_epi64x(127));
  const __m256d Tail = _mm256_i64gather_pd(Tails, Index, 8);
  const __m256i Bits =
      _mm256_add_epi64(_mm256_i64gather_epi64(ScaleBits, Index, 8), _mm256_slli_epi64(K, 45));
  const __m256d Scale = _mm256_castsi256_pd(Bits);

  const __m256d R2 = _mm256_mul_pd(R, R);
  const __m256d Low = _mm256_fmadd_pd(R, Set(C3), Set(C2));
  const __m256d High = _mm256_fmadd_pd(R, Set(C5), Set(C4));
  __m256d Sum = _mm256_add_pd(Tail, R);
  Sum = _mm256_fmadd_pd(Low, R2, Sum);
  Sum = _mm256_fmadd_pd(_mm256_mul_pd(R2, R2), High, Sum);
  __m256d Out = _mm256_fmadd_pd(Scale, Sum, Scale);

  Out = _mm256_blendv_pd(Out, _mm256_add_pd(Set(1), In), Tiny);
  const int Other = ~(Fast | _mm256_movemask_pd(Tiny)) & 0xF;
  if (Other == 0) return Out;
  alignas(32) double Y[4];
  _mm256_store_pd(Y, Out);
  ExpOneByOne(X, T, Y, Other);
  return _mm256_load_pd(Y);
}

}  // namespace cladovex::fourstates

#endif
