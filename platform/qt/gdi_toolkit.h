// What the graphics layer takes from Qt: text in the application's font and the decoding of
// compressed pictures.
#pragma once

namespace pibo::qt {

// Installs it into the graphics layer, once; it stays for the rest of the process.
void InstallGdiToolkit();

} // namespace pibo::qt
