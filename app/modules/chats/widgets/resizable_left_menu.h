#pragma once

#include <QWidget>

class QToolButton;

namespace chats {

// The icon bar of the chat pages: one button per entry (tooltip a translation key), each
// pushing its page on top of the current one. (Not the POS or category bars of the same
// name.)
class ResizableLeftMenu : public QWidget {
  Q_OBJECT
 public:
  struct Entry {
    const char* tooltip;
    const char* route;
  };
  // "home", "message", "friend", "clean", "adv", "setting", in this order.
  static const QList<Entry>& entries();

  explicit ResizableLeftMenu(QWidget* parent = nullptr);
  QToolButton* button(const QString& tooltipKey) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace chats
