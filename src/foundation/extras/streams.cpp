#include "foundation/extras/streams.h"

namespace cladovex {

void GotoFileEnd(std::istream& In) {
  std::string Line;
  while (std::getline(In, Line)) {
  }
}

}  // namespace cladovex
