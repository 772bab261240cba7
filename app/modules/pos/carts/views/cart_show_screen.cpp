/*
 * Builds the frame of a sale's detail route: a coloured, centred title bar, the POS left menu, a
 * thin grey divider and empty stretch. The "cartId" argument, when present, is kept and logged;
 * nothing here loads the sale.
 */
#include "modules/pos/carts/views/cart_show_screen.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/pos/layouts/resizable_left_menu.h"
#include "ui/app_bar.h"

CartShowScreen::CartShowScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("cartShowScreen"));
  const QVariant cartId = ctx.argument(QStringLiteral("cartId"));
  if (cartId.isValid()) {
    // Any valid argument is converted; a value that is not numeric becomes 0.
    cartId_ = cartId.toLongLong();
    qDebug().noquote() << "activeCartId view/show cart = " + cartId.toString();
  }
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  auto* bar = new AppBar(translate(QStringLiteral("cart_detail")), this);
  bar->setTitleCentered(true);
  bar->setFixedHeight(40);
  bar->setAttribute(Qt::WA_StyledBackground);
  // The font size is 12 times the font scale, rounded: a scale of 1.25 gives 15px.
  bar->setStyleSheet(QStringLiteral("background: #607D8B; color: white; font-weight: 500; font-size: %1px;")
                         .arg(int(std::round(12 * getFontSizeScale()))));
  root->addWidget(bar);
  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  body->addWidget(new ResizableLeftMenu(50, 100, {}, this));
  auto* line = new QWidget(this);
  line->setFixedWidth(2);
  line->setAttribute(Qt::WA_StyledBackground);
  line->setStyleSheet(QStringLiteral("background: #BDBDBD;"));
  body->addWidget(line);
  body->addStretch(1);
  root->addLayout(body, 1);
  // The settings cache is loaded after the constructor returns, on a later turn.
  QTimer::singleShot(0, this, [] { loadSettingsCache(); });
}
