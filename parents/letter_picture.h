// What a letter or digit key shows, as a small image for the parents' window: the family's own
// picture when one loads (in the order the program tries them), else the built-in one.
#pragma once

#include <string>

#include <QImage>
#include <QSize>

namespace pibo::parents {

QImage CurrentPicture(const std::string& folder, char key, QSize size);

// The built-in picture of a letter or digit key; null for any other.
QImage BuiltInPicture(char key);

} // namespace pibo::parents
