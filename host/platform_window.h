#pragma once

class QWidget;

// The few steps of the host that only mean something on Windows: attaching a console,
// COM for the UI thread and the dark title bar of the user's theme. On other systems
// they change nothing, as when the theme value cannot be read on Windows.
namespace PlatformWindow {

// Attaches to the parent's console (or opens one under a debugger).
void attachConsole();
// Initialises COM for this thread (apartment-threaded); `shutdown` undoes it.
void initialize();
void shutdown();
// Reads the user's "AppsUseLightTheme" value; 0 gives a dark title bar. Returns false
// when the value cannot be read (nothing is changed then).
bool applyTitleBarTheme(QWidget* window);

}  // namespace PlatformWindow
