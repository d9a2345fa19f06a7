#include "foundation/lined.h"

#include <cstring>
#include <new>

#if __has_include(<sys/mman.h>) && __has_include(<unistd.h>)
#include <sys/mman.h>
#include <unistd.h>
#define CLADOVEX_FRESH_PAGES 1
#endif

namespace cladovex {
namespace {

constexpr std::align_val_t Line{64};

#ifdef CLADOVEX_FRESH_PAGES
// Fresh pages come from the system, which begins each on a line. Each block of them costs a call
// to the system to map and another to unmap, and while a team's threads run, unmapping interrupts
// every processor that they ran on: for 120 sites of 92 taxa on eight cores, freeing the 20 blocks
// of rows and matrices, of 6 and 12 kB, took 0.4 ms longer than from the heap. Below the size at
// which the allocator itself maps pages, the heap serves, and the zeros cost less than the calls.
bool OnPages(size_t Bytes) {
  constexpr size_t LeastMapped = 128 * 1024;
  return Bytes >= LeastMapped;
}
#else
bool OnPages(size_t /*Bytes*/) { return false; }
#endif

}  // namespace

void* AllocateLined(size_t Bytes) {
  if (Bytes == 0) return nullptr;
#ifdef CLADOVEX_FRESH_PAGES
  if (OnPages(Bytes)) {
    void* Storage =
        mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Storage == MAP_FAILED) throw std::bad_alloc();
    return Storage;
  }
#endif
  return std::memset(::operator new(Bytes, Line), 0, Bytes);
}

void FreeLined(void* Storage, size_t Bytes) {
  if (Storage == nullptr) return;
#ifdef CLADOVEX_FRESH_PAGES
  if (OnPages(Bytes)) {
    munmap(Storage, Bytes);
    return;
  }
#endif
  ::operator delete(Storage, Line);
}

}  // namespace cladovex
