#include "platform/sound/sound_file_decoder.h"

#include <sys/stat.h>

#include <algorithm>

namespace pibo::sound {

namespace {

// More broken files than any sound folder holds keys for; the oldest is forgotten first.
constexpr std::size_t kMaxRemembered = 256;

} // namespace

SoundFileDecoder::SoundFileDecoder(Decode decode) : m_decode(std::move(decode)) {}

std::optional<SoundFileDecoder::Identity> SoundFileDecoder::IdentityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return Identity{st.st_dev, st.st_ino, st.st_size, static_cast<long long>(st.st_mtim.tv_sec),
                    st.st_mtim.tv_nsec};
}

std::optional<SoundPcm> SoundFileDecoder::operator()(const std::string& path,
                                                     const SoundDecodeOptions& options) {
    // Taken before decoding: a file changed meanwhile has another identity at the next request
    // and is decoded again then.
    const std::optional<Identity> identity = IdentityOf(path);
    if (identity && std::find(m_failed.begin(), m_failed.end(), *identity) != m_failed.end())
        return std::nullopt;
    std::optional<SoundPcm> pcm = m_decode(path, options);
    if (!pcm && identity && !(options.cancelled && options.cancelled())) {
        if (m_failed.size() == kMaxRemembered)
            m_failed.erase(m_failed.begin());
        m_failed.push_back(*identity);
    }
    return pcm;
}

} // namespace pibo::sound
