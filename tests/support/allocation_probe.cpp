#include "tests/support/allocation_probe.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define PIBO_PROBE_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PIBO_PROBE_SANITIZER 1
#endif
#endif

#ifdef PIBO_PROBE_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

namespace allocation_probe {

namespace {

std::atomic<std::size_t> g_largest{0};

void Seen(std::size_t bytes) {
    std::size_t largest = g_largest.load(std::memory_order_relaxed);
    while (bytes > largest &&
           !g_largest.compare_exchange_weak(largest, bytes, std::memory_order_relaxed)) {
    }
}

#ifdef PIBO_PROBE_SANITIZER
void OnMalloc(const volatile void*, std::size_t size) {
    Seen(size);
}
void OnFree(const volatile void*) {}

[[maybe_unused]] const int g_installed =
    __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
#endif

} // namespace

void Reset() {
    g_largest.store(0, std::memory_order_relaxed);
}

std::size_t Largest() {
    return g_largest.load(std::memory_order_relaxed);
}

} // namespace allocation_probe

#ifndef PIBO_PROBE_SANITIZER
// The C library's own allocator under its internal names: every allocation of the process, from
// any library, comes through these replacements first.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void* __libc_valloc(std::size_t);
void* __libc_pvalloc(std::size_t);

void* malloc(std::size_t size) noexcept {
    allocation_probe::Seen(size);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    std::size_t bytes;
    allocation_probe::Seen(__builtin_mul_overflow(count, size, &bytes) ? SIZE_MAX : bytes);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    allocation_probe::Seen(size);
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    allocation_probe::Seen(size);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    allocation_probe::Seen(size);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    allocation_probe::Seen(size);
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* p = __libc_memalign(alignment, size);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(std::size_t size) noexcept {
    allocation_probe::Seen(size);
    return __libc_valloc(size);
}
void* pvalloc(std::size_t size) noexcept {
    allocation_probe::Seen(size);
    return __libc_pvalloc(size);
}
}
#endif
