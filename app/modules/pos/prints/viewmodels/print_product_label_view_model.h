#pragma once

#include <QList>
#include <QVariantMap>
#include <optional>

#include "config/view_model.h"
#include "modules/pos/prints/models/print_item_model.h"
#include "modules/pos/prints/models/print_template_model.h"

class ProductModel;

// The label sheet's lines and the labels they make.
class PrintProductLabelViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit PrintProductLabelViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  QList<PrintItemModel> items;

  void setItems(const QList<PrintItemModel>& lines);
  // `quantity` copies of {"productName", "variantName" ("" without one), "price", "sku"}
  // per line, in line order.
  QList<QVariantMap> buildPrintData() const;

  // One line per variant of the product (with a local id), in variant order, preset to
  // the variant's stock level (0 without a stock row); none for an unknown product.
  static QList<PrintItemModel> linesForProduct(qint64 productId);
  static QList<PrintItemModel> linesForProduct(const ProductModel& product);
  // The lines of the product the code stands for (ProductModel::findByCode, as the code
  // field found it); none without one.
  static QList<PrintItemModel> linesOfSku(const QString& sku);
  // The products suggested for a typed text (the catalogue's keyword rule).
  static QList<ProductModel> suggestionsFor(const QString& text);
  // The default template of a type; none also when it cannot be read.
  static std::optional<PrintTemplateModel> defaultTemplate(const QString& type);
};
