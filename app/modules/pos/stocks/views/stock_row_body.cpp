/*
 * Builds the opened part of a row: the product id as a caption, followed by edit product, the
 * caller's button and edit stock on one line.
 */
#include "modules/pos/stocks/views/stock_row_body.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "modules/pos/widgets/list_row_parts.h"
#include "ui/app_icons.h"

namespace stocks {

QWidget* stockRowBody(qint64 productId, const std::function<QToolButton*(QWidget* body)>& middle,
                      const OpenForResult& open) {
  auto* body = new QWidget;
  auto* panel = new QHBoxLayout(body);
  panel->setContentsMargins(0, 6, 0, 0);
  auto* idLabel = new QLabel(QStringLiteral("ID: %1").arg(productId), body);
  idLabel->setObjectName(QStringLiteral("idLabel"));
  ListRowParts::setCaption(idLabel);
  // Stretch 1 on the caption pushes the three buttons to the right edge.
  panel->addWidget(idLabel, 1);
  auto* edit = ListRowParts::iconButton(AppIcon::Edit, QColor(0x42, 0x42, 0x42), QStringLiteral("edit_product"), "editButton", body);
  // open is copied into each lambda, since the reference it came in by doesn't outlive this call;
  // body as context drops the connection with the body.
  QObject::connect(edit, &QToolButton::clicked, body, [open, productId] {
    open(QStringLiteral("/pos-product-add"), {{QStringLiteral("productId"), productId}, {QStringLiteral("model"), QStringLiteral("Stock")}});
  });
  panel->addWidget(edit);
  // middle gets the body, so the button it makes belongs to it.
  panel->addWidget(middle(body));
  auto* stockEdit =
      ListRowParts::iconButton(AppIcon::Warehouse, QColor(0x21, 0x96, 0xf3), QStringLiteral("stock_edit"), "stockEditButton", body);
  QObject::connect(stockEdit, &QToolButton::clicked, body, [open, productId] {
    open(QStringLiteral("/pos-stock-add"), {{QStringLiteral("productId"), productId}, {QStringLiteral("edit"), true}});
  });
  panel->addWidget(stockEdit);
  return body;
}

}  // namespace stocks
