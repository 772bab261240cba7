/*
 * Builds the template editor: an app bar, the left menu and a scrolling form with name, header,
 * body and footer inputs, each followed by an error line, plus the default checkbox and the save
 * button. The constructor fills the inputs from the "record" argument when there is one. save
 * validates the inputs, sends a new InvoiceModel to DetailViewModel::saveData, and then either
 * pops or shows the failure.
 */
#include "modules/pos/invoices/views/detail_screen.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/pos/invoices/models/invoice_model.h"
#include "modules/pos/invoices/viewmodels/detail_view_model.h"
#include "modules/pos/layouts/resizable_left_menu.h"
#include "ui/app_bar.h"
#include "ui/form_validators.h"
#include "ui/navigator.h"
#include "ui/route.h"
#include "ui/ui_helpers.h"

namespace invoices {

namespace {
// The label stays hidden until validate gives it a message; its object name is the input key plus
// "Error", for example "headerError".
QLabel* errorLine(const QString& name, QWidget* parent) {
  auto* error = new QLabel(parent);
  error->setObjectName(name);
  error->setStyleSheet(QStringLiteral("color: #d32f2f;"));
  error->hide();
  return error;
}

QPlainTextEdit* multiLine(const QString& name, QWidget* parent) {
  auto* edit = new QPlainTextEdit(parent);
  edit->setObjectName(name);
  edit->setTabChangesFocus(true);
  // Keeps room for at least three lines of text: with a line spacing of 20 pixels the minimum
  // height is 20 * 3 + 16 = 76.
  edit->setMinimumHeight(edit->fontMetrics().lineSpacing() * 3 + 16);
  return edit;
}
}  // namespace

DetailScreen::DetailScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent), vm_(ctx.read<DetailViewModel>()) {
  setObjectName(QStringLiteral("invoiceDetailScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new AppBar(translate(QStringLiteral("invoice")), this));

  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  // No close callback is given, so the menu's close button stays disabled on this screen.
  row->addWidget(new ResizableLeftMenu(50, 100, {}, this));
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::VLine);
  line->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
  row->addWidget(line);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* form = new QWidget(scroll);
  auto* fields = new QVBoxLayout(form);
  fields->setContentsMargins(20, 16, 20, 16);
  fields->setSpacing(6);
  name_ = new QLineEdit(form);
  name_->setObjectName(QStringLiteral("nameLineEdit"));
  header_ = multiLine(QStringLiteral("headerTextEdit"), form);
  body_ = multiLine(QStringLiteral("bodyTextEdit"), form);
  footer_ = multiLine(QStringLiteral("footerTextEdit"), form);
  // This order fixes the order of errors_, and validate pairs errors_ by index with its list of
  // values in the same order.
  const QList<QPair<QString, QWidget*>> inputs = {
      {QStringLiteral("title"), name_}, {QStringLiteral("header"), header_},
      {QStringLiteral("body"), body_},   {QStringLiteral("footer"), footer_}};
  for (const auto& [key, input] : inputs) {
    fields->addWidget(new QLabel(translate(key), form));
    fields->addWidget(input);
    errors_.append(errorLine(key + QStringLiteral("Error"), form));
    fields->addWidget(errors_.last());
    fields->addSpacing(6);
  }
  auto* actions = new QHBoxLayout;
  isDefault_ = new QCheckBox(translate(QStringLiteral("is_default")), form);
  isDefault_->setObjectName(QStringLiteral("defaultSwitch"));
  actions->addWidget(isDefault_);
  actions->addStretch(1);
  save_ = new QPushButton(AppIcons::icon(AppIcon::Save, Qt::white), translate(QStringLiteral("save")), form);
  save_->setObjectName(QStringLiteral("saveButton"));
  save_->setMinimumSize(140, 40);
  save_->setStyleSheet(QStringLiteral("QPushButton { background: #2e7d32; color: white; border-radius: 6px; }"));
  actions->addWidget(save_);
  fields->addLayout(actions);
  fields->addStretch(1);
  scroll->setWidget(form);
  row->addWidget(scroll, 1);
  layout->addLayout(row, 1);

  // Anything other than an InvoiceModel, including a missing argument, leaves the form empty with
  // id_ at 0, which saveData treats as a new template.
  const QVariant given = ctx.argument(QStringLiteral("record"));
  if (given.metaType() == QMetaType::fromType<InvoiceModel>()) {
    const auto invoice = given.value<InvoiceModel>();
    // id_ and logoUrl_ hold the parts of the record that the form has no input for, so save can
    // send them back unchanged.
    id_ = invoice.id.value_or(0);
    logoUrl_ = invoice.logoUrl;
    name_->setText(invoice.name);
    header_->setPlainText(invoice.header);
    body_->setPlainText(invoice.body);
    footer_->setPlainText(invoice.footer);
    isDefault_->setChecked(invoice.isDefault);
  }
  connect(save_, &QPushButton::clicked, this, &DetailScreen::save);
}

bool DetailScreen::validate() {
  const QStringList values = {name_->text(), header_->toPlainText(), body_->toPlainText(), footer_->toPlainText()};
  bool valid = true;
  for (int i = 0; i < values.size(); ++i) {
    const QString message = requiredValidator(values[i]);
    // Every input is checked and its error line updated, even after an earlier one has failed, so
    // all the messages show at once.
    errors_[i]->setText(message);
    errors_[i]->setVisible(!message.isEmpty());
    valid = valid && message.isEmpty();
  }
  return valid;
}

void DetailScreen::save() {
  if (!validate()) return;
  InvoiceModel invoice;
  // An id_ of 0 is sent as a present 0; saveData turns it back into no id, so the row is inserted.
  invoice.id = id_;
  invoice.name = name_->text();
  invoice.header = header_->toPlainText();
  invoice.body = body_->toPlainText();
  invoice.footer = footer_->toPlainText();
  invoice.logoUrl = logoUrl_;
  invoice.isDefault = isDefault_->isChecked();
  const notifyBack result = vm_->saveData(invoice);
  // If the screen is no longer mounted in a navigator, neither the snack bar nor the pop is
  // attempted.
  if (!Navigator::isMounted(this)) return;
  if (result.status) {
    UIHelpers::showSnackBar(this, true, QStringLiteral("save_success"));
    if (Navigator* nav = Navigator::of(this)) nav->pop(true);
    return;
  }
  QString text = translate(QStringLiteral("save_error"));
  // For example, the default conflict shows the translated save error followed by " (Only select 1
  // template default.)".
  if (result.message) text += QStringLiteral(" (") + *result.message + QLatin1Char(')');
  UIHelpers::showSnackBar(this, false, text);
}

}  // namespace invoices
