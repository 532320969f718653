// The worker's decode step with a memory of failures. A file that could not be decoded is not
// decoded again while it stays the same file unchanged: same device, inode, size and modification
// time. Each press of a key whose file is broken then costs a stat instead of a parse (and, for
// some broken Ogg Vorbis files, a leak inside libsndfile); a file that is replaced, rewritten or
// touched is decoded afresh at the next request. A cancelled decode is not a failure.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound/sound_decode.h"

namespace pibo::sound {

class SoundFileDecoder {
public:
    using Decode =
        std::function<std::optional<SoundPcm>(const std::string&, const SoundDecodeOptions&)>;
    explicit SoundFileDecoder(Decode decode = DecodeSoundFile);

    std::optional<SoundPcm> operator()(const std::string& path, const SoundDecodeOptions& options);

private:
    struct Identity {
        dev_t device;
        ino_t inode;
        off_t size;
        long long modifiedSeconds;
        long modifiedNanoseconds;
        bool operator==(const Identity&) const = default;
    };
    static std::optional<Identity> IdentityOf(const std::string& path);

    Decode m_decode;
    std::vector<Identity> m_failed; // oldest first, a bounded number
};

} // namespace pibo::sound
