// Sees every heap allocation of the process, by the program, Qt or the libraries below it, and
// keeps the largest single request: a test proves that reading a hostile file never asked for a
// large block, rather than that it survived one. Without sanitizers it replaces malloc and its
// kin (forwarding to the C library's); under AddressSanitizer it uses the sanitizer's hooks.
#pragma once

#include <cstddef>

namespace allocation_probe {

// Forgets the largest request seen so far.
void Reset();
// The largest single request since the last Reset.
std::size_t Largest();

} // namespace allocation_probe
