#include "modules/pos/pos/widgets/pos_action_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/translations.h"
#include "ui/app_icons.h"
#include "ui/navigator.h"

PosActionPanel::PosActionPanel(bool posOnline, QString companyName, QWidget* parent)
    : QWidget(parent), posOnline_(posOnline), companyName_(std::move(companyName)) {
  setObjectName(QStringLiteral("posActionPanel"));
  auto* layout = new QVBoxLayout(this);
  auto* company = new QLabel(companyName_, this);
  company->setObjectName(QStringLiteral("companyName"));
  company->setAlignment(Qt::AlignCenter);
  company->setWordWrap(true);
  company->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px; color: #37474F;"));
  layout->addWidget(company);
  auto* grid = new QGridLayout;
  struct Tile {
    const char* route;
    const char* label;
    AppIcon icon;
  };
  static const Tile tiles[] = {
      {"/pos-cart", "cart", AppIcon::Cart},
      {"/pos-print", "print", AppIcon::Printer},
      {"/pos-expense", "expense", AppIcon::Money},
      {"/pos-accounting", "analytic", AppIcon::List},
  };
  int i = 0;
  for (const Tile& tile : tiles) {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("tile%1").arg(QString::fromLatin1(tile.route)));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(AppIcons::icon(tile.icon, QColor(0x1E, 0x88, 0xE5)));
    button->setIconSize(QSize(32, 32));
    button->setText(translate(QString::fromLatin1(tile.label)));
    button->setMinimumSize(96, 80);
    const QString route = QString::fromLatin1(tile.route);
    connect(button, &QToolButton::clicked, this, [this, route] {
      if (Navigator* navigator = Navigator::of(this)) navigator->pushNamed(route);
    });
    grid->addWidget(button, i / 2, i % 2);
    ++i;
  }
  layout->addLayout(grid);
  layout->addStretch(1);
}
