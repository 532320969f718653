// The Windows names the program uses: types, records and constants.
#pragma once

#include "platform/win/accelerator_flags.h"
#include "platform/win/drawing_flags.h"
#include "platform/win/gdi_types.h"
#include "platform/win/message_boxes.h"
#include "platform/win/messages.h"
#include "platform/win/sound_flags.h"
#include "platform/win/types.h"
#include "platform/win/virtual_keys.h"
#include "platform/win/window_placement.h"
#include "platform/win/window_styles.h"
