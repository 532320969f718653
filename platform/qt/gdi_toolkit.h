// What the graphics layer takes from Qt: text in the application's font, and the files built
// into the program through Qt's resource system.
#pragma once

namespace pibo::qt {

// Installs both into the graphics layer, once; they stay for the rest of the process.
void InstallGdiToolkit();

} // namespace pibo::qt
