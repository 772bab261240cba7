/*
 * Small widget builders shared by the product screens; each creates its widgets under the parent
 * it is given. buildScaffold lays out the app bar above a row made of the left menu, a divider and
 * a scrolling form. Callers fill the returned formColumn with fields wrapped by labeled and
 * heading.
 */
#include "modules/pos/products/views/form_parts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QLabel>
#include <QVBoxLayout>

#include "modules/pos/layouts/resizable_left_menu.h"
#include "ui/app_bar.h"

namespace FormParts {

Scaffold buildScaffold(QWidget* screen, const QString& title, ResizableLeftMenu* leftMenu) {
  auto* column = new QVBoxLayout(screen);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* appBar = new AppBar(title, screen);
  appBar->setTitleCentered(true);
  column->addWidget(appBar);
  auto* body = new QHBoxLayout;
  body->setSpacing(0);
  body->addWidget(leftMenu);
  body->addWidget(verticalDivider(screen));
  auto* scroll = new QScrollArea(screen);
  // The inner form stretches with the scroll area's width and scrolls only vertically once its
  // content grows taller.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* form = new QWidget(scroll);
  auto* formColumn = new QVBoxLayout(form);
  formColumn->setContentsMargins(20, 16, 20, 16);
  formColumn->setSpacing(10);
  scroll->setWidget(form);
  // Stretch factor 1 gives the scroll area all the width left over by the menu and the divider.
  body->addWidget(scroll, 1);
  column->addLayout(body, 1);
  return {appBar, form, formColumn};
}

QWidget* labeled(const QString& label, QWidget* field, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* text = new QLabel(label, box);
  text->setStyleSheet(QStringLiteral("color: #616161; font-size: 12px;"));
  text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  column->addWidget(text);
  // addWidget reparents the field into this box, so deleting the box deletes the field too, unless
  // releaseRowFields has detached it first.
  field->setMinimumHeight(34);
  column->addWidget(field);
  // Vertical Maximum keeps each label-and-field pair from growing taller than its content in the
  // form column.
  box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  return box;
}

QLabel* heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  // For example, a 10pt base font becomes 11.5pt.
  font.setPointSizeF(font.pointSizeF() * 1.15);
  label->setFont(font);
  label->setContentsMargins(0, 8, 0, 0);
  return label;
}

QFrame* verticalDivider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::VLine);
  line->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
  return line;
}

QString primaryButtonStyle() {
  return QStringLiteral(
      "QPushButton { background: #1976d2; color: white; padding: 8px 22px; border-radius: 4px; font-weight: bold; }"
      "QPushButton:disabled { background: #90caf9; }");
}

void releaseRowFields(const std::vector<std::unique_ptr<ProductVariantForm>>& rows) {
  for (const auto& row : rows)
    for (QWidget* field : std::initializer_list<QWidget*>{row->nameController, row->priceInController, row->priceOutController,
                                                          row->stockController, row->alertQuantityController})
      field->setParent(nullptr);
}

}  // namespace FormParts
