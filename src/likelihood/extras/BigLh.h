// The steps of a likelihood in arbitrary precision. The program has none, so they do nothing.
#pragma once

namespace cladovex {

inline void LhBigLh() {}
inline void SetBigLhNodeRec() {}
inline void FossilLhBig() {}
inline void FossilDepLhBig() {}
inline double CombineBigLh() { return 0; }

}  // namespace cladovex
