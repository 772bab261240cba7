#include "platform_window.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#include <dwmapi.h>
#include <objbase.h>

#include <cstdio>
#endif

namespace PlatformWindow {

#ifdef Q_OS_WIN
void attachConsole() {
  // Returns when the parent's console was attached, or when no debugger is present; a console of
  // its own is opened only under a debugger.
  if (AttachConsole(ATTACH_PARENT_PROCESS) || !IsDebuggerPresent()) return;
  if (!AllocConsole()) return;
  FILE* unused = nullptr;
  if (freopen_s(&unused, "CONOUT$", "w", stdout)) _dup2(_fileno(stdout), 1);
  if (freopen_s(&unused, "CONOUT$", "w", stderr)) _dup2(_fileno(stdout), 2);
}

// Apartment-threaded COM for the UI thread; shutdown pairs with it and must run on the same
// thread.
void initialize() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
void shutdown() { CoUninitialize(); }

bool applyTitleBarTheme(QWidget* window) {
  DWORD light = 1;
  DWORD size = sizeof(light);
  const LSTATUS result =
      RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                   L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
  // On a failed read nothing is changed, so the window keeps the system's title bar.
  if (result != ERROR_SUCCESS) return false;
  // Only a stored 0 means dark; any other value gives a light bar.
  BOOL dark = light == 0;
  // winId creates the native window if it does not exist yet, so this works before the window is
  // shown.
  DwmSetWindowAttribute(reinterpret_cast<HWND>(window->winId()), 20, &dark, sizeof(dark));
  return true;
}
#else
void attachConsole() {}
void initialize() {}
void shutdown() {}
bool applyTitleBarTheme(QWidget*) { return false; }
#endif

}  // namespace PlatformWindow
