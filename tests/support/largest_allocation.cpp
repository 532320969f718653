#include "tests/support/largest_allocation.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define PIBO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PIBO_ASAN 1
#endif
#endif

namespace {

std::atomic<bool> g_watching{false};
std::atomic<std::size_t> g_largest{0};

void Note(std::size_t bytes) {
    if (!g_watching.load(std::memory_order_relaxed))
        return;
    std::size_t seen = g_largest.load(std::memory_order_relaxed);
    while (bytes > seen &&
           !g_largest.compare_exchange_weak(seen, bytes, std::memory_order_relaxed)) {
    }
}

} // namespace

#ifdef PIBO_ASAN

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*,
                                                                  std::size_t),
                                                         void (*)(const volatile void*));

namespace {

void OnMalloc(const volatile void*, std::size_t bytes) {
    Note(bytes);
}
void OnFree(const volatile void*) {}

void Install() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree);
    (void)installed;
}

} // namespace

#else

// The C library's own allocator, under the names it exports for a replacement to call.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void* __libc_valloc(std::size_t);
void* __libc_pvalloc(std::size_t);

void* malloc(std::size_t bytes) noexcept {
    Note(bytes);
    return __libc_malloc(bytes);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    std::size_t bytes = 0;
    Note(__builtin_mul_overflow(count, size, &bytes) ? static_cast<std::size_t>(-1) : bytes);
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t bytes) noexcept {
    Note(bytes);
    return __libc_realloc(block, bytes);
}

void* aligned_alloc(std::size_t alignment, std::size_t bytes) noexcept {
    Note(bytes);
    return __libc_memalign(alignment, bytes);
}

void* memalign(std::size_t alignment, std::size_t bytes) noexcept {
    Note(bytes);
    return __libc_memalign(alignment, bytes);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t bytes) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    Note(bytes);
    void* p = __libc_memalign(alignment, bytes);
    if (p == nullptr)
        return ENOMEM;
    *block = p;
    return 0;
}

void* valloc(std::size_t bytes) noexcept {
    Note(bytes);
    return __libc_valloc(bytes);
}

void* pvalloc(std::size_t bytes) noexcept {
    Note(bytes);
    return __libc_pvalloc(bytes);
}
}

namespace {

void Install() {}

} // namespace

#endif

LargestAllocation::LargestAllocation() {
    Install();
    g_largest.store(0, std::memory_order_relaxed);
    g_watching.store(true, std::memory_order_relaxed);
}

LargestAllocation::~LargestAllocation() {
    g_watching.store(false, std::memory_order_relaxed);
}

std::size_t LargestAllocation::bytes() const {
    return g_largest.load(std::memory_order_relaxed);
}
