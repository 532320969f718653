// The flags of an accelerator table entry (ACCEL's fVirt) with their Windows names and values.
#pragma once

#include "platform/win/types.h"

// The key is a virtual-key code (always so here), and the modifiers that must be held.
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;
