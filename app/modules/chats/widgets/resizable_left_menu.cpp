/*
 * Builds the chat icon bar from the static entries table. Each entry's key names its button, picks
 * its icon and gives its translated tooltip; a click pushes the entry's route on the navigator.
 * button() finds a button again by the same key through its object name. The bar paints its own
 * light background and a thin right border.
 */
#include "modules/chats/widgets/resizable_left_menu.h"

#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/translations.h"
#include "ui/app_icons.h"
#include "ui/navigator.h"

namespace chats {

namespace {
AppIcon iconOf(const QString& key) {
  if (key == QLatin1String("home")) return AppIcon::Person;
  if (key == QLatin1String("message")) return AppIcon::Comment;
  if (key == QLatin1String("friend")) return AppIcon::Contacts;
  if (key == QLatin1String("clean")) return AppIcon::Hand;
  if (key == QLatin1String("adv")) return AppIcon::Picture;
  // Unknown keys, "setting" among them, fall back to the gear icon.
  return AppIcon::Gear;
}
}  // namespace

const QList<ResizableLeftMenu::Entry>& ResizableLeftMenu::entries() {
  // "/setting_index" is no route of any table: it opens the not-found page.
  static const QList<Entry> list = {{"home", "/user"},       {"message", "/chat_detail"}, {"friend", "/friend_index"},
                                    {"clean", "/adb_index"}, {"adv", "/adv-index"},       {"setting", "/setting_index"}};
  // The function-local static is built once, on the first call, and lives until exit.
  return list;
}

ResizableLeftMenu::ResizableLeftMenu(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("chatMenu"));
  setMinimumWidth(50);
  setMaximumWidth(100);
  setCursor(Qt::SizeHorCursor);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(6, 8, 6, 8);
  column->setSpacing(6);
  for (const Entry& entry : entries()) {
    auto* button = new QToolButton(this);
    const QString key = QString::fromLatin1(entry.tooltip);
    // The object name is the key button() searches for: "home" becomes "homeMenuButton".
    button->setObjectName(key + QStringLiteral("MenuButton"));
    button->setToolTip(translate(key));
    button->setIcon(AppIcons::icon(iconOf(key), QColor(0x45, 0x5a, 0x64)));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    const QString route = QString::fromLatin1(entry.route);
    // route is captured by value, so each button keeps its own path after the loop moves on.
    connect(button, &QToolButton::clicked, this, [this, route] { Navigator::of(this)->pushNamed(route); });
    column->addWidget(button, 0, Qt::AlignHCenter);
  }
  column->addStretch(1);
}

QToolButton* ResizableLeftMenu::button(const QString& tooltipKey) const {
  // Null when no entry has that key.
  return findChild<QToolButton*>(tooltipKey + QStringLiteral("MenuButton"));
}

void ResizableLeftMenu::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0xfa, 0xfa, 0xfa));
  p.setPen(QPen(QColor(0xbd, 0xbd, 0xbd), 0.8));
  // The 0.8 px line sits 0.4 px in from the right edge, so its centre falls inside the widget.
  p.drawLine(QPointF(width() - 0.4, 0), QPointF(width() - 0.4, height()));
}

}  // namespace chats
