#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QToolButton>
#include <functional>

#include "ui/app_icons.h"

class QMenu;

// One entry of a list screen's own menu. Each list screen has its own enumeration
// `BillAction` whose values are its entries in menu order; the entry carries the value.
struct BillActionEntry {
  int action;            // the screen's BillAction value
  QString labelKey;      // translation key of the label
  AppIcon icon;
  QColor color = {};     // icon and label colour; invalid: the menu's own
  bool bold = false;
  bool serverOnly = false;  // shown only while the setting is_online is on
};

// The overflow button in the title bar of a list screen (white "more" icon, tooltip
// "create"). Every entry is enabled whatever the selection; entries marked serverOnly
// are shown only while `setOnline(true)`. Choosing an entry calls `onChosen` once with
// its value; closing the menu calls nothing.
//
//   enum class BillAction { select, selectAll, deleteSelected, category };
//   auto* menu = BillActionMenu::create<BillAction>({
//       {BillAction::select, "select", AppIcon::CheckBox},
//       {BillAction::deleteSelected, "delete_selected", AppIcon::Delete, red, true}},
//       [this](BillAction a) { handleMenuAction(a); });
class BillActionMenu : public QToolButton {
  Q_OBJECT
 public:
  BillActionMenu(QList<BillActionEntry> entries, std::function<void(int)> onChosen, QWidget* parent = nullptr);

  template <typename E>
  struct Entry {
    E action;
    QString labelKey;
    AppIcon icon;
    QColor color = {};
    bool bold = false;
    bool serverOnly = false;
  };
  template <typename E>
  static BillActionMenu* create(const QList<Entry<E>>& entries, std::function<void(E)> onChosen,
                                QWidget* parent = nullptr) {
    QList<BillActionEntry> plain;
    for (const Entry<E>& e : entries)
      plain << BillActionEntry{int(e.action), e.labelKey, e.icon, e.color, e.bold, e.serverOnly};
    return new BillActionMenu(plain, [onChosen](int v) { onChosen(E(v)); }, parent);
  }

  void setOnline(bool online) { online_ = online; }
  bool isOnline() const { return online_; }
  // The pop-up menu as it would open now (entries carry their value as data).
  QMenu* buildMenu();

 private:
  QList<BillActionEntry> entries_;
  std::function<void(int)> onChosen_;
  bool online_ = false;
};
