// Which of SDL's audio drivers the sound service tries, in order: PipeWire where a PipeWire
// server answers on its socket, else PulseAudio, else ALSA. SDL left to itself also tries
// PipeWire where only its client library is installed (a PulseAudio desktop, or any machine that
// got a Wayland compositor), and that library then prints errors about its missing configuration
// on every attempt; without a server it is not loaded at all. SDL_AUDIODRIVER in the environment
// still overrides the choice.
#pragma once

#include <string>

namespace pibo::sound {

// Whether a PipeWire server accepts connections on the socket its clients would use:
// $PIPEWIRE_REMOTE (default "pipewire-0") in $PIPEWIRE_RUNTIME_DIR, else $XDG_RUNTIME_DIR.
bool PipeWireServerAnswers();

// SDL's driver list, for SDL_HINT_AUDIODRIVER.
std::string AudioDriverOrder(bool pipeWireServer);

} // namespace pibo::sound
