// The largest single block of memory allocated while a LargestAllocation lives, in any thread:
// what a load really asked for, whatever it returned. Seen through an allocator hook in every
// build: AddressSanitizer's malloc hooks under the sanitizer, elsewhere the C library's malloc
// family, replaced in the test executable that links largest_allocation.cpp and passed on to the
// C library's own.
#pragma once

#include <cstddef>

class LargestAllocation {
public:
    LargestAllocation();
    ~LargestAllocation();
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    std::size_t bytes() const;
};
