/*
 * Builds the customer form: a scrolling column of labelled fields, a five-star rating row and a
 * save button. When the route argument "record" holds a GuestModel, the form is filled from it. On
 * save, the trimmed fields become a GuestModel that is handed to AddViewModel::saveData, and the
 * screen pops its route with the returned NotifyBack. The view model's changed signal drives
 * refresh, which shows the busy state on the save button, and save returns early while the view
 * model is loading. The id, server id and e-mail are kept in members rather than widgets, so an
 * edit passes them through unchanged.
 */
#include "modules/pos/guest/views/add_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/pos/guest/viewmodels/add_view_model.h"
#include "modules/pos/products/views/form_parts.h"
#include "modules/pos/widgets/busy_save_button.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace guest {
namespace {
const QColor kAmber(0xff, 0xc1, 0x07);
}  // namespace

AddScreen::AddScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent), vm_(ctx.read<AddViewModel>()) {
  setObjectName(QStringLiteral("guestAddScreen"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  appBar_ = new AppBar(translate(QStringLiteral("guest")), this);
  column->addWidget(appBar_);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  form_ = new QWidget(scroll);
  auto* fields = new QVBoxLayout(form_);
  fields->setContentsMargins(20, 16, 20, 16);
  fields->setSpacing(10);

  // addField appends to form_'s layout, so the order of these calls is the order on screen. The
  // error label is added right after the name field so that it sits under it.
  name_ = addField("name", "nameLineEdit", false);
  nameError_ = new QLabel(translate(QStringLiteral("required")), form_);
  nameError_->setObjectName(QStringLiteral("nameErrorLabel"));
  nameError_->setStyleSheet(QStringLiteral("color: #d32f2f; font-size: 12px;"));
  nameError_->hide();
  fields->addWidget(nameError_);
  nameSort_ = addField("name_sort", "nameSortLineEdit", true);
  phone_ = addField("phone", "phoneLineEdit", false);
  address_ = addField("address", "addressLineEdit", true);

  auto* starRow = new QHBoxLayout;
  starRow->setSpacing(2);
  // The buttons are numbered from 1, so a click on the n-th star sets rating n. stars_ keeps them
  // in that order for setRating.
  for (int n = 1; n <= 5; ++n) {
    auto* star = new QToolButton(form_);
    star->setObjectName(QStringLiteral("starButton%1").arg(n));
    star->setAutoRaise(true);
    star->setIconSize(QSize(28, 28));
    connect(star, &QToolButton::clicked, this, [this, n] { setRating(n); });
    stars_ << star;
    starRow->addWidget(star);
  }
  starRow->addStretch();
  fields->addLayout(starRow);

  companyName_ = addField("company_name", "companyNameLineEdit", true);
  taxCode_ = addField("tax_code", "taxCodeLineEdit", true);
  bankName_ = addField("bank_name", "bankNameLineEdit", true);
  bankNumber_ = addField("bank_number", "bankNumberLineEdit", true);
  description_ = new QPlainTextEdit(form_);
  description_->setObjectName(QStringLiteral("descriptionTextEdit"));
  description_->setTabChangesFocus(true);
  // Limits the description to between three and five text lines plus 16 px. With 20 px line
  // spacing that is 76 to 116 px.
  const int line = description_->fontMetrics().lineSpacing();
  description_->setMinimumHeight(line * 3 + 16);
  description_->setMaximumHeight(line * 5 + 16);
  fields->addWidget(FormParts::labeled(translate(QStringLiteral("description")), description_, form_));

  save_ = new BusySaveButton(form_);
  save_->setFixedHeight(44);
  connect(save_, &QPushButton::clicked, this, &AddScreen::save);
  fields->addWidget(save_);
  fields->addStretch();
  scroll->setWidget(form_);
  column->addWidget(scroll, 1);

  const QVariant given = ctx.argument(QStringLiteral("record"));
  // Anything else in "record", including no argument, leaves the members at their defaults and the
  // form empty. Saving then passes a customer with no id and no server id.
  if (given.metaType() == QMetaType::fromType<GuestModel>()) {
    const auto customer = given.value<GuestModel>();
    id_ = customer.id;
    idBackEnd_ = customer.idBackEnd;
    email_ = customer.email;
    // A customer with no rating shows zero stars.
    rating_ = customer.customerRating.value_or(0);
    const auto text = [](const RecordValue::OptText& value) { return value.value_or(QString()); };
    name_->setText(customer.name);
    nameSort_->setText(text(customer.nameSort));
    phone_->setText(text(customer.phone));
    address_->setText(text(customer.address));
    companyName_->setText(text(customer.companyName));
    taxCode_->setText(text(customer.taxCode));
    bankName_->setText(text(customer.bankName));
    bankNumber_->setText(text(customer.bankNumber));
    description_->setPlainText(text(customer.description));
  }
  // Called even without a record so that every star gets its outline icon.
  setRating(rating_);
  connect(vm_, &ViewModel::changed, this, &AddScreen::refresh);
  refresh();
  // Both calls wait until the event loop resumes, so the constructor returns before the settings
  // cache is read and before the name field takes focus.
  QTimer::singleShot(0, this, [] { loadSettingsCache(); });
  QTimer::singleShot(0, name_, [this] { name_->setFocus(); });
}

QLineEdit* AddScreen::addField(const char* key, const char* objectName, bool enterSaves) {
  auto* field = new QLineEdit(form_);
  field->setObjectName(QLatin1String(objectName));
  form_->layout()->addWidget(FormParts::labeled(translate(QLatin1String(key)), field, form_));
  // Only the optional fields save on Enter. Enter in the name or phone field does not submit.
  if (enterSaves) {
    connect(field, &QLineEdit::returnPressed, this, [this, field] {
      field->clearFocus();
      // After the current key event.
      QTimer::singleShot(0, this, &AddScreen::save);
    });
  }
  return field;
}

void AddScreen::setRating(int rating) {
  rating_ = rating;
  // i < rating_ fills the first rating_ stars: rating 3 gives three filled stars and two outlines.
  // Any rating above 5 fills all five, and zero or less fills none.
  for (int i = 0; i < stars_.size(); ++i)
    stars_[i]->setIcon(AppIcons::icon(i < rating_ ? AppIcon::Star : AppIcon::StarBorder, kAmber));
}

void AddScreen::refresh() {
  const bool busy = vm_->isLoading();
  // The busy label is passed on every refresh. What the button shows when it is not busy is left
  // to BusySaveButton.
  save_->setBusy(busy, translate(QStringLiteral("saving")) + QStringLiteral("..."));
}

void AddScreen::save() {
  // A save requested while one is running, for example Enter pressed again, is dropped.
  if (vm_->isLoading()) return;
  if (name_->text().trimmed().isEmpty()) {
    UIHelpers::showSnackBar(this, false, QStringLiteral("name_required"));
    return;
  }
  // The field's own check (it never fails once the name is not blank).
  nameError_->setVisible(name_->text().isEmpty());
  if (nameError_->isVisible()) return;

  // The name is trimmed before storing. Blank optional fields are stored as empty strings, not as
  // absent values.
  GuestModel customer(name_->text().trimmed());
  customer.id = id_;
  customer.idBackEnd = idBackEnd_;
  customer.customerRating = rating_;
  customer.email = email_;
  customer.nameSort = nameSort_->text().trimmed();
  customer.phone = phone_->text().trimmed();
  customer.address = address_->text().trimmed();
  customer.companyName = companyName_->text().trimmed();
  customer.taxCode = taxCode_->text().trimmed();
  customer.bankName = bankName_->text().trimmed();
  customer.bankNumber = bankNumber_->text().trimmed();
  customer.description = description_->toPlainText().trimmed();
  // saveData runs synchronously, and the screen may be gone by the time it returns. The navigator
  // is reached only if the screen is still mounted.
  const NotifyBack result = vm_->saveData(customer);
  if (!Navigator::isMounted(this)) return;
  Navigator::of(this)->pop(QVariant::fromValue(result));
}

}  // namespace guest
