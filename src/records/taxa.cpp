/*
 * Tells whether a taxon has a value to estimate, and which joint states two binary symbols leave
 * open.
 */
#include "records/taxa.h"

#include <algorithm>

namespace cladovex {

bool TAXA::EstData() const {
  return EstDepData || std::find(EstDataP.begin(), EstDataP.end(), true) != EstDataP.end();
}

std::string JointStates(char First, char Second) {
  const auto Allows = [](char Symbol, int State) {
    return Symbol == UnknownState || Symbol == '0' + State;
  };
  std::string States;
  // Joint / 2 is the first trait and Joint % 2 the second, so '1' with '-' gives "23".
  for (int Joint = 0; Joint < NoJointStates; Joint++)
    if (Allows(First, Joint / 2) && Allows(Second, Joint % 2))
      States += static_cast<char>('0' + Joint);
  return States;
}

}  // namespace cladovex
