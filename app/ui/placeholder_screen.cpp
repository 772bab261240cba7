#include "ui/placeholder_screen.h"

#include <QLabel>
#include <QVBoxLayout>

#include "config/translations.h"
#include "ui/app_bar.h"

PlaceholderScreen::PlaceholderScreen(const QString& routeName, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("placeholderScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new AppBar(routeName, this));
  auto* notice = new QLabel(translate(QStringLiteral("screen_not_available")), this);
  notice->setObjectName(QStringLiteral("placeholderNotice"));
  notice->setAlignment(Qt::AlignCenter);
  notice->setWordWrap(true);
  // Stretch factor 1 gives the notice all the height below the title bar, so its centred text sits
  // in the middle of the page.
  layout->addWidget(notice, 1);
}

NotFoundScreen::NotFoundScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("notFoundScreen"));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(text(), this);
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);
}

RouteTable placeholderRoutes(const QStringList& names) {
  RouteTable table;
  for (const QString& name : names)
    table.insert(name, [](RouteContext& ctx) -> QWidget* { return new PlaceholderScreen(ctx.name()); });
  return table;
}
