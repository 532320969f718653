#include "platform/family/sha256.h"

#include <gcrypt.h>

#include <array>
#include <fstream>
#include <iterator>

namespace pibo::family {

std::string Sha256Hex(const std::string& bytes) {
    // libgcrypt wants its version checked once before the first use; the hash needs no more set-up.
    static const bool ready = gcry_check_version(nullptr) != nullptr;
    if (!ready)
        return "";
    std::array<unsigned char, 32> digest{};
    gcry_md_hash_buffer(GCRY_MD_SHA256, digest.data(), bytes.data(), bytes.size());
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    for (unsigned char byte : digest) {
        out += kHex[byte >> 4];
        out += kHex[byte & 0xf];
    }
    return out;
}

std::string FileSha256(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "";
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return "";
    return Sha256Hex(bytes);
}

} // namespace pibo::family
