#pragma once

#include <QLibrary>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

// The window geometry for a monitor of the given DPI: origin and size are in 96-DPI
// units and scaled by dpi / 96, each product truncated toward zero.
QRect scaledWindowRect(QPoint origin, QSize size, double dpi);

// The program's name, version (1.0.0), desktop entry name and window icon
// (`dataDir`/assets/icons/logo.png), set on the running application.
void describeApplication(const QString& dataDir);

// The top-level window that carries the application's root widget.
class HostWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr QPoint kOrigin{10, 10};
  static constexpr QSize kSize{1280, 720};

  explicit HostWindow(QWidget* parent = nullptr);
  ~HostWindow() override;

  // Places the window at (10, 10) with 1280 by 720, scaled for the monitor under that
  // point; returns the rectangle in device pixels.
  QRect placeOnScreen();

  // Loads the application library from `dataDir` and embeds its root widget. Returns
  // false with `error` set when the library or its entry point is missing or it fails.
  bool loadApplication(const QString& dataDir, const QStringList& arguments, QString* error);

  QWidget* content() const { return content_; }

 protected:
  bool event(QEvent* event) override;

 private:
  QLibrary library_;
  // Guarded: the application may delete its root widget itself.
  QPointer<QWidget> content_;
};
