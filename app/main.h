#pragma once

#include <QWidget>

// The application's entry point, looked up by the host after it loads the library.
// `dataDir` is the folder that holds the library and its "assets"; the arguments are
// the program's own without the program name (the application does not read them).
// Returns the root widget of the application, or null when it cannot start.
extern "C" Q_DECL_EXPORT QWidget* posKorbiCreateApp(const char* dataDir, int argc, const char* const* argv);

// The symbol name the host resolves.
inline constexpr const char* kAppEntryPoint = "posKorbiCreateApp";
