// SHA-256 of a file (libgcrypt), as sha256sum prints it: the family folder's record of shipped copies holds
// these, and folders made by earlier versions keep working with it.
#pragma once

#include <string>

namespace pibo::family {

// Lowercase hex digest of the bytes.
std::string Sha256Hex(const std::string& bytes);

// Of a file's content; "" when it cannot be read.
std::string FileSha256(const std::string& path);

} // namespace pibo::family
