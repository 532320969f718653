// The program started by its menu name, pibo-launch: it works in the family's own folder,
// $XDG_DATA_HOME/pibo (~/.local/share/pibo), because the installed folder belongs to the system.
//
//   pibo-launch [arguments for pibo]   start Pibo in the folder
//   pibo-launch --language             list the languages
//   pibo-launch --language <code>      speak letters and digits in that language from now on
//
// Started by any other name, the program works in its current folder and none of this runs.
#pragma once

namespace pibo::family {

inline constexpr const char* kMenuName = "pibo-launch";

// Whether argv[0] names the menu start.
bool IsMenuStart(const char* argv0);

// Runs the language command, or makes the folder and changes into it. True when the program
// should end now with *status (the language command, or a folder that cannot be made while
// choosing a language). A folder that cannot be made is said on stderr and the program starts
// from the shipped folder instead.
bool PrepareMenuStart(int argc, char** argv, int* status);

// The folder's care, on a thread of its own at idle priority; the program starts it after its
// first frame, so that the frame does not wait for it (a new folder is cared for in
// PrepareMenuStart already: the start-up sound comes from it). Finish waits for it; the program
// calls it before it ends.
void StartFolderCare();
void FinishFolderCare();

} // namespace pibo::family
