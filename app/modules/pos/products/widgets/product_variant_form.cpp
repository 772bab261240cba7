/*
 * Builds the five editor fields of a variant row and frees them along with the row. The
 * constructor creates and names each field and records it in a guarded list; the destructor
 * deletes whichever of those fields still exist.
 */
#include "modules/pos/products/widgets/product_variant_form.h"

#include <QIntValidator>

#include "config/settings_cache.h"

ProductVariantForm::ProductVariantForm()
    : nameController(new QLineEdit),
      priceInController(new AmountLineEdit(getDecimalSetting())),
      priceOutController(new AmountLineEdit(getDecimalSetting())),
      stockController(new QLineEdit),
      alertQuantityController(new QLineEdit) {
  nameController->setObjectName(QStringLiteral("variantNameLineEdit"));
  priceInController->setObjectName(QStringLiteral("priceInLineEdit"));
  priceOutController->setObjectName(QStringLiteral("priceOutLineEdit"));
  stockController->setObjectName(QStringLiteral("stockLineEdit"));
  alertQuantityController->setObjectName(QStringLiteral("alertQuantityLineEdit"));
  // Stock and alert quantity accept only whole numbers. Each validator is parented to its field,
  // so it is deleted together with that field.
  for (QLineEdit* whole : {stockController, alertQuantityController}) whole->setValidator(new QIntValidator(whole));
  owned_ = {nameController, priceInController, priceOutController, stockController, alertQuantityController};
}

ProductVariantForm::~ProductVariantForm() {
  // A QPointer turns null once its field has been deleted elsewhere, for example with a screen
  // that took it as a child. Delete then receives nullptr and does nothing.
  for (const QPointer<QWidget>& field : owned_) delete field.data();
}
