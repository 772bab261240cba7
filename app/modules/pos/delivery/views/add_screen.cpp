/*
 * Builds the carrier form: an app bar over a scrolling column of line edits, a default checkbox
 * and a busy-aware save button. The form is filled from a DeliveryModel passed as the "record"
 * argument when one is given. save() copies the trimmed fields into a fresh DeliveryModel that
 * carries the remembered ids, then hands it to AddDeliveryViewModel::saveData. On success it pops
 * the route with the NotifyBack; otherwise it shows the NotifyBack in a snack bar. The button's
 * busy state follows the view model's changed signal through refresh().
 */
#include "modules/pos/delivery/views/add_screen.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/pos/delivery/viewmodels/delivery_view_model.h"
#include "modules/pos/products/views/form_parts.h"
#include "modules/pos/widgets/busy_save_button.h"
#include "ui/app_bar.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace delivery {

AddScreen::AddScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent), vm_(ctx.read<AddDeliveryViewModel>()) {
  setObjectName(QStringLiteral("deliveryAddScreen"));
  loadSettingsCache();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // One title for a new carrier and an edit alike.
  column->addWidget(new AppBar(translate(QStringLiteral("create_delivery")), this));

  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* form = new QWidget(scroll);
  auto* fields = new QVBoxLayout(form);
  fields->setContentsMargins(20, 16, 20, 16);
  fields->setSpacing(12);
  // Each call wraps a new line edit with its label via FormParts::labeled and appends it to the
  // form in call order. Hidden fields use password echo.
  const auto field = [&](const char* name, const QString& label, bool hidden) {
    auto* edit = new QLineEdit(form);
    edit->setObjectName(QLatin1String(name));
    if (hidden) edit->setEchoMode(QLineEdit::Password);
    fields->addWidget(FormParts::labeled(label, edit, form));
    return edit;
  };
  name_ = field("nameLineEdit", translate(QStringLiteral("name")) + QLatin1Char(' ') + translate(QStringLiteral("delivery")),
                false);
  description_ = field("descriptionLineEdit", translate(QStringLiteral("description")), false);
  apiUrl_ = field("apiUrlLineEdit", QStringLiteral("Api Url"), false);
  apiKey_ = field("apiKeyLineEdit", QStringLiteral("Api Key"), true);
  apiSecret_ = field("apiSecretLineEdit", QStringLiteral("Api Secret"), true);
  isDefault_ = new QCheckBox(translate(QStringLiteral("is_default")), form);
  isDefault_->setObjectName(QStringLiteral("defaultSwitch"));
  fields->addWidget(isDefault_);
  save_ = new BusySaveButton(form);
  save_->setMinimumSize(160, 40);
  connect(save_, &QPushButton::clicked, this, &AddScreen::save);
  fields->addWidget(save_, 0, Qt::AlignLeft);
  fields->addStretch();
  scroll->setWidget(form);
  column->addWidget(scroll, 1);

  const QVariant given = ctx.argument(QStringLiteral("record"));
  // Only a variant holding exactly a DeliveryModel fills the form. Any other or absent argument
  // leaves the fields empty and id_ unset, so the save inserts.
  if (given.metaType() == QMetaType::fromType<DeliveryModel>()) {
    const auto carrier = given.value<DeliveryModel>();
    // The ids live outside the fields so that saving an edited carrier updates its own row instead
    // of inserting a new one.
    id_ = carrier.id;
    idBackend_ = carrier.idBackend;
    name_->setText(carrier.name);
    description_->setText(carrier.description.value_or(QString()));
    apiUrl_->setText(carrier.apiUrl.value_or(QString()));
    apiKey_->setText(carrier.apiKey.value_or(QString()));
    apiSecret_->setText(carrier.apiSecret.value_or(QString()));
    isDefault_->setChecked(carrier.isDefault);
  }
  connect(vm_, &ViewModel::changed, this, &AddScreen::refresh);
  // Called once directly so the button shows the current busy state before any change signal
  // arrives.
  refresh();
  // Deferred to the event loop so focus is set after the screen is shown. Using name_ as the
  // context drops the call if the edit is destroyed first.
  QTimer::singleShot(0, name_, [this] { name_->setFocus(); });
}

void AddScreen::refresh() { save_->setBusy(vm_->isLoading(), translate(QStringLiteral("saving"))); }

void AddScreen::save() {
  // Ignores a second press while saveData's BusyGuard reports loading.
  if (vm_->isLoading()) return;
  const QString name = name_->text().trimmed();
  if (name.isEmpty()) {
    UIHelpers::showSnackBar(this, false, QStringLiteral("name_required"));
    return;
  }
  DeliveryModel carrier;
  carrier.id = id_;
  carrier.idBackend = idBackend_;
  carrier.name = name;
  carrier.description = description_->text().trimmed();
  carrier.apiUrl = apiUrl_->text().trimmed();
  carrier.apiKey = apiKey_->text().trimmed();
  carrier.apiSecret = apiSecret_->text().trimmed();
  carrier.isDefault = isDefault_->isChecked();
  const NotifyBack result = vm_->saveData(carrier);
  // Once the screen is no longer mounted, neither the navigator nor the snack bar is touched.
  if (!Navigator::isMounted(this)) return;
  if (result.status) {
    // The NotifyBack, carrying the saved carrier as data, becomes the route's result, and the
    // list's openForm reacts to it.
    Navigator::of(this)->pop(QVariant::fromValue(result));
    return;
  }
  UIHelpers::showSnackBar(this, result);
}

}  // namespace delivery
