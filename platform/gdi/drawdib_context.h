// The object behind an HDRAWDIB. Surfaces are true colour: a DrawDib handle holds no state.
#pragma once

#include "platform/win/windows.h"

struct DrawDibContext {};
