// The files of one letter or digit key in the family's folder, and the folder "aside" where the
// parents' window puts a file of the family's that it takes out of use: nothing the family made is
// deleted, it waits there until the parent removes it.
#pragma once

#include <string>
#include <vector>

namespace pibo::parents {

inline constexpr char kAsideFolder[] = "aside";

// <folder>/sounds/<key>.wav
std::string SoundPathOf(const std::string& folder, char key);
// <folder>/mypics/<key>.jpg, where a chosen photo goes.
std::string PhotoPathOf(const std::string& folder, char key);
// The own pictures of the key that are there, in the order the program tries them.
std::vector<std::string> OwnPicturesOf(const std::string& folder, char key);

// Copies or moves a file into <folder>/aside under its own name, numbered when that is taken
// ("A-2.wav"). The path it has there; empty when it could not be put there (then the file is
// where it was).
std::string CopyAside(const std::string& folder, const std::string& path);
std::string MoveAside(const std::string& folder, const std::string& path);

// Whether two files hold the same bytes (false when either cannot be read).
bool SameContents(const std::string& a, const std::string& b);

} // namespace pibo::parents
