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
// Whole pages come fresh from the system, which begins each on a line.
bool OnPages(size_t Bytes) {
  static const size_t Page = sysconf(_SC_PAGESIZE);
  return Bytes >= Page;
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
