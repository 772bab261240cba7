#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "modules/pos/products/widgets/product_variant_form.h"

class AppBar;
class QFrame;
class QLabel;
class QVBoxLayout;
class QWidget;
class ResizableLeftMenu;

// Small layout pieces of the product form and the order-price screen.
namespace FormParts {

// The frame of the product form and the order-price screen, built on `screen`: the
// app bar with `title`, then the left bar, a thin divider and a scrolling form column.
struct Scaffold {
  AppBar* appBar;
  QWidget* form;
  QVBoxLayout* formColumn;
};
Scaffold buildScaffold(QWidget* screen, const QString& title, ResizableLeftMenu* leftMenu);

// The field with its label above it.
QWidget* labeled(const QString& label, QWidget* field, QWidget* parent);
QLabel* heading(const QString& text, QWidget* parent);
QFrame* verticalDivider(QWidget* parent);
QString primaryButtonStyle();
// Takes the rows' fields out of the widgets that lay them out, so that those can be
// rebuilt while the rows (and what was typed) stay.
void releaseRowFields(const std::vector<std::unique_ptr<ProductVariantForm>>& rows);

}  // namespace FormParts
