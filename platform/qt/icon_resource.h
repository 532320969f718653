// The module's icon, 128 (the program's only one), with the renditions built in.
#pragma once

#include <QIcon>

#include "platform/win/resource_module.h"

namespace pibo::qt {

// Empty when the module has no icon. Renditions larger than `largest` pixels are left out.
QIcon LoadIconResource(HINSTANCE hInstance, int largest = 256);

} // namespace pibo::qt
