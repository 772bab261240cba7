#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QToolButton>
#include <functional>

#include "ui/app_icons.h"

class QMenu;

// The shipping status of one sale as a coloured icon button; its pop-up menu offers the
// eight statuses. The menu stores nothing: a choice, also of the current entry, goes to
// the callback.
class ShippingStatusMenu : public QToolButton {
  Q_OBJECT
 public:
  struct Entry {
    QString value;
    QString labelKey;
    AppIcon icon;
    QColor color;
  };
  // The eight statuses in menu order.
  static const QList<Entry>& entries();
  // Shown for an absent or unknown status; never offered.
  static const Entry& fallback();
  // The entry of `status`, else the fallback.
  static const Entry& entryOf(const QString& status);

  ShippingStatusMenu(const QString& currentStatus, std::function<void(const QString&)> onSelected,
                     QWidget* parent = nullptr);

  const Entry& current() const { return entryOf(current_); }
  // The pop-up menu, built afresh each time it opens; its actions carry the values as data.
  QMenu* buildMenu();

 private:
  QString current_;
  std::function<void(const QString&)> onSelected_;
};
