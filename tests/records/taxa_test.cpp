/*
 * Checks that two binary traits join into one state, twice the first plus the second.
 */
#include "records/taxa.h"

#include <gtest/gtest.h>

namespace cladovex {
namespace {

TEST(JointStates, AnUnknownTraitAllowsBothOfItsStates) {
  EXPECT_EQ(JointStates('1', '0'), "2");
  EXPECT_EQ(JointStates('1', '-'), "23");
  EXPECT_EQ(JointStates('-', '1'), "13");
  EXPECT_EQ(JointStates('-', '-'), "0123");
}

}  // namespace
}  // namespace cladovex
