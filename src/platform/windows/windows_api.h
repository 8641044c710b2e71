// <windows.h> for the Windows side of the platform layer, without the
// min/max macros and the rarely used parts; included by .cc files only.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
