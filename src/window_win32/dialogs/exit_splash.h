#pragma once
// The exit splash: the product's name with a credit line and a line of thanks on the
// application-workspace colour, in a caption bar without text or buttons, centred on the
// screen. Drawn as soon as it shows; it closes 1.5 s after it was made, or at once when its
// surface (not a label) is clicked.
#include <windows.h>

namespace sw2::win32 {

inline constexpr int kSplashTitle = 100;
inline constexpr int kSplashCredit = 101;
inline constexpr int kSplashThanks = 102;

void RunExitSplash(HWND owner);

}  // namespace sw2::win32
