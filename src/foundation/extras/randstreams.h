// Further ways to make a random-number stream and to draw integers from it.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/RandLib.h"

namespace cladovex {

// A stream of Size words, all 0, for the caller to fill.
RANDSTATES AllocRandStates(int Size);

// The stream of the published reference generator.
RANDSTATES CreateRandDefStates();

// A stream seeded by GetSeed.
RANDSTATES CreateRandStates();

// The next word, as it is or read as signed.
std::uint32_t RandUSInt(RANDSTATES& RS);
std::int32_t RandLong(RANDSTATES& RS);
std::int32_t RandInt(RANDSTATES& RS);

// Both ends included.
std::uint32_t RandIntBetween(RANDSTATES& RS, std::uint32_t Low, std::uint32_t High);

// Whether the next words are those of List after its first. Draws none after a difference.
bool CheckRest(RANDSTATES& RS, std::span<const std::uint32_t> List);

// Draws until the first 1000 words come again, which a sound stream never does in practice.
void FindPriod(RANDSTATES RS = CreateRandStates());

}  // namespace cladovex
