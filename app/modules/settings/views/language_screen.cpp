/*
 * Lets the user pick a language and a locale, and keeps the on-screen choice (selectedLanguage_,
 * selectedLocale_) apart from the stored values in the view model. The stored values load one
 * event-loop turn after construction; until then both selections are null and save stays disabled.
 * Every combo activation or view-model change runs redraw, which syncs the combos and subtitles
 * and enables save only when a selection differs from what is stored. After a successful save, a
 * dialog offers to end the process through the replaceable exitHandler.
 */
#include "modules/settings/views/language_screen.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/settings/viewmodels/language_view_model.h"
#include "modules/settings/widgets/form_parts.h"
#include "ui/app_bar.h"
#include "ui/navigator.h"
#include "ui/route.h"
#include "ui/ui_helpers.h"

namespace settings {

namespace {
QLabel* boldLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  return label;
}
}  // namespace

LanguageScreen::ExitHandler& LanguageScreen::exitHandler() {
  // Function-local static, so a replacement assigned through the returned reference applies to
  // every dialog opened afterwards.
  static ExitHandler handler = [](int code) { QCoreApplication::exit(code); };
  return handler;
}

LanguageScreen::LanguageScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent), vm_(ctx.read<LanguageViewModel>()) {
  setObjectName(QStringLiteral("languageScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new AppBar(translate(QStringLiteral("language")), this));

  auto* body = new QVBoxLayout;
  body->setContentsMargins(16, 12, 16, 12);
  body->setSpacing(8);
  body->addWidget(boldLabel(translate(QStringLiteral("select_lang")), this));
  languageSubtitle_ = new QLabel(this);
  languageSubtitle_->setObjectName(QStringLiteral("languageSubtitle"));
  body->addWidget(languageSubtitle_);
  languageCombo_ = new QComboBox(this);
  languageCombo_->setObjectName(QStringLiteral("languageCombo"));
  languageCombo_->setPlaceholderText(translate(QStringLiteral("select_lang")));
  // Only enabled languages are listed. A stored language that is disabled matches no item, so
  // findData returns -1 and the combo shows its placeholder.
  for (const LanguageChoice& l : LanguageViewModel::languages())
    if (l.enabled) languageCombo_->addItem(l.country, l.code);
  body->addWidget(languageCombo_);
  body->addSpacing(12);

  body->addWidget(boldLabel(translate(QStringLiteral("select_locale")), this));
  localeSubtitle_ = new QLabel(this);
  localeSubtitle_->setObjectName(QStringLiteral("localeSubtitle"));
  body->addWidget(localeSubtitle_);
  localeCombo_ = new QComboBox(this);
  localeCombo_->setObjectName(QStringLiteral("localeCombo"));
  localeCombo_->setPlaceholderText(translate(QStringLiteral("select_locale")));
  // Every entry is listed as a locale, whether or not it is enabled as a language.
  for (const LanguageChoice& l : LanguageViewModel::languages()) localeCombo_->addItem(l.country, l.localeCode);
  body->addWidget(localeCombo_);
  body->addSpacing(16);

  saveButton_ = makeSaveButton(this);
  body->addWidget(saveButton_);
  body->addStretch(1);
  layout->addLayout(body, 1);

  // activated fires only on a user choice, not on the setCurrentIndex calls in redraw, so redraw
  // does not re-enter these handlers.
  connect(languageCombo_, &QComboBox::activated, this, [this](int i) {
    selectedLanguage_ = languageCombo_->itemData(i).toString();
    redraw();
  });
  connect(localeCombo_, &QComboBox::activated, this, [this](int i) {
    selectedLocale_ = localeCombo_->itemData(i).toString();
    redraw();
  });
  connect(vm_, &ViewModel::changed, this, &LanguageScreen::redraw);
  connect(saveButton_, &QPushButton::clicked, this, &LanguageScreen::save);
  redraw();
  QTimer::singleShot(0, this, &LanguageScreen::loadStored);
}

void LanguageScreen::loadStored() {
  vm_->loadFromDisk();
  selectedLanguage_ = vm_->language;
  selectedLocale_ = vm_->locale;
  redraw();
}

void LanguageScreen::redraw() {
  QString country;
  for (const LanguageChoice& l : LanguageViewModel::languages())
    if (l.code == vm_->language) country = l.country;
  languageSubtitle_->setText(country);
  localeSubtitle_->setText(vm_->locale);
  languageCombo_->setCurrentIndex(languageCombo_->findData(selectedLanguage_));
  localeCombo_->setCurrentIndex(localeCombo_->findData(selectedLocale_));
  // Example: stored "en" and selected "vi" enables save. Before loadStored both selections are
  // null, so neither counts as a change.
  const bool languageChanged = !selectedLanguage_.isNull() && selectedLanguage_ != vm_->language;
  const bool localeChanged = !selectedLocale_.isNull() && selectedLocale_ != vm_->locale;
  saveButton_->setEnabled(languageChanged || localeChanged);
}

void LanguageScreen::save() {
  // A null selection falls back to the stored value, so the field the user left alone is rewritten
  // unchanged.
  const QString language = selectedLanguage_.isNull() ? vm_->language : selectedLanguage_;
  const QString locale = selectedLocale_.isNull() ? vm_->locale : selectedLocale_;
  // Both setters notify, which runs redraw. Once the stored values match the selections, the save
  // button turns off.
  const bool languageStored = vm_->setLanguage(language);
  const bool localeStored = vm_->setLocale(locale);
  if (!Navigator::isMounted(this)) return;
  // A choice that did not reach the disk would be lost at the restart the dialog offers.
  if (!languageStored || !localeStored) {
    // Show what the disk holds, so the selection still counts as a change to save.
    vm_->loadFromDisk();
    UIHelpers::showSnackBar(this, false, QStringLiteral("language_save_error"));
    return;
  }
  showRebootDialog();
}

void LanguageScreen::showRebootDialog() {
  QDialog* dialog = openChoiceDialog(this, QStringLiteral("rebootDialog"), QStringLiteral("reboot_app"),
                                     QStringLiteral("reboot_app_now"), QStringLiteral("cancel"), QStringLiteral("agree"));
  // "cancel" keeps the stored choice for the next start; "agree" ends the process now.
  connect(dialog, &QDialog::accepted, qApp, [] { QTimer::singleShot(300, qApp, [] { exitHandler()(0); }); });
}

}  // namespace settings
