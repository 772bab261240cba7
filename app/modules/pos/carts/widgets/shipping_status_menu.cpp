#include "modules/pos/carts/widgets/shipping_status_menu.h"

#include <QLabel>
#include <QHBoxLayout>
#include <QMenu>
#include <QWidgetAction>

#include "config/translations.h"

const QList<ShippingStatusMenu::Entry>& ShippingStatusMenu::entries() {
  // Built once on first use and shared by every button. entries, fallback and entryOf return
  // references into these statics, which live until the program ends. Each entry uses the same
  // string as its value and its label key.
  static const QList<Entry> table{
      {QStringLiteral("packed"), QStringLiteral("packed"), AppIcon::Package, QColor(0xff, 0x98, 0x00)},
      {QStringLiteral("shipped"), QStringLiteral("shipped"), AppIcon::Outbox, QColor(0x21, 0x96, 0xf3)},
      {QStringLiteral("shipping"), QStringLiteral("shipping"), AppIcon::Flight, QColor(0x3f, 0x51, 0xb5)},
      {QStringLiteral("delivered"), QStringLiteral("delivered"), AppIcon::CheckCircle, QColor(0x4c, 0xaf, 0x50)},
      {QStringLiteral("failed"), QStringLiteral("failed"), AppIcon::Error, QColor(0xf4, 0x43, 0x36)},
      {QStringLiteral("pending"), QStringLiteral("pending"), AppIcon::PendingActions, QColor(0xff, 0xc1, 0x07)},
      {QStringLiteral("returning"), QStringLiteral("returning"), AppIcon::AssignmentReturn, QColor(0xff, 0x57, 0x22)},
      {QStringLiteral("end"), QStringLiteral("end"), AppIcon::TaskAlt, QColor(0x60, 0x7d, 0x8b)},
  };
  return table;
}

const ShippingStatusMenu::Entry& ShippingStatusMenu::fallback() {
  static const Entry entry{QString(), QStringLiteral("shipping_status_not_found"), AppIcon::LocalShipping,
                           QColor(0x60, 0x7d, 0x8b)};
  return entry;
}

// A linear search over the eight entries. Any status that matches none of them, including an empty
// one, gets the fallback.
const ShippingStatusMenu::Entry& ShippingStatusMenu::entryOf(const QString& status) {
  for (const Entry& e : entries())
    if (e.value == status) return e;
  return fallback();
}

ShippingStatusMenu::ShippingStatusMenu(const QString& currentStatus, std::function<void(const QString&)> onSelected,
                                       QWidget* parent)
    : QToolButton(parent), current_(currentStatus), onSelected_(std::move(onSelected)) {
  setObjectName(QStringLiteral("shippingStatusMenu"));
  // The icon, colour and tooltip are set once here from the status given at construction; later
  // choices do not change them.
  const Entry& e = current();
  setIcon(AppIcons::icon(e.icon, e.color));
  setIconSize(QSize(19, 19));
  setToolTip(translate(e.labelKey));
  setAutoRaise(true);
  setMinimumSize(40, 40);
  setStyleSheet(QStringLiteral("QToolButton { padding: 0; }"));
  connect(this, &QToolButton::clicked, this, [this] {
    QMenu* menu = buildMenu();
    // The menu is parented to the button, and WA_DeleteOnClose frees it once it is dismissed, so
    // repeated clicks don't accumulate menus.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(mapToGlobal(QPoint(0, height())));
  });
}

QMenu* ShippingStatusMenu::buildMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("shippingStatusPopup"));
  for (const Entry& e : entries()) {
    // Nothing is marked for an empty current status, or for an unknown one, since no entry equals
    // it.
    const bool marked = !current_.isEmpty() && e.value == current_;
    auto* row = new QWidget(menu);
    row->setMinimumHeight(48);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 0, 12, 0);
    auto* icon = new QLabel(row);
    icon->setPixmap(AppIcons::pixmap(e.icon, e.color, 20));
    layout->addWidget(icon);
    layout->addSpacing(8);
    auto* label = new QLabel(translate(e.labelKey), row);
    if (marked) label->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(e.color.name()));
    layout->addWidget(label, 1);
    if (marked) {
      auto* check = new QLabel(row);
      check->setObjectName(QStringLiteral("markedCheck"));
      check->setPixmap(AppIcons::pixmap(AppIcon::CheckCircle, e.color, 18));
      layout->addWidget(check);
    }
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(row);
    action->setData(e.value);
    action->setText(translate(e.labelKey));
    // The action keeps the label as its text even though a widget shows it, and the marked
    // property exposes the same flag the bold label and check icon show.
    action->setProperty("marked", marked);
    // Each action captures its own value. An unset callback is skipped, and choosing the current
    // entry is forwarded like any other.
    connect(action, &QAction::triggered, this, [this, value = e.value] {
      if (onSelected_) onSelected_(value);
    });
    menu->addAction(action);
  }
  return menu;
}
