// The sound formats the service plays, told by a file's first bytes before any decoder sees it:
// the WAV family (RIFF, RIFX, RF64, Wave64), FLAC, Ogg Vorbis, Ogg Opus and MP3 (layer III, with
// or without ID3 tags before it). libsndfile reads some twenty more formats that no family is
// likely to use; their parsers are never handed a file, so they are no part of what a hostile
// file can reach.
#pragma once

namespace pibo::sound {

// Whether the regular file open on `fd` starts like a playable sound. Reads with pread only: the
// file offset is left where it was.
bool LooksLikePlayableSound(int fd);

// Whether libsndfile's format code (SF_INFO::format) names a playable format, checked again after
// opening in case the library saw the file otherwise.
bool IsPlayableSoundFormat(int format);

} // namespace pibo::sound
