// The quiet hint for the parent at the foot of the prompt screen: the lock's hint line, drawn only
// while there is one (only while locked).
#pragma once

#include "platform/win/windows.h"

class CDC;

void AfxDrawLockHint(CDC* pDC, LPCRECT lpClient);
