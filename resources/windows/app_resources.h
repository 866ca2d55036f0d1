#pragma once
// The resource ids of a Windows program made with sw2_add_windows_app_resources
// (cmake/windows_app_resources.cmake), for its .rc file and its code alike.

// The program's icon: the lowest id, which Explorer and the taskbar show.
#define SW2_APP_ICON 1
