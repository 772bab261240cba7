/*
 * Builds the customer detail sheet: clamped rating stars, a copy-on-tap row for each non-blank
 * text field, buttons to the customer's sales and to the edit form, and a close button. GuestModal
 * itself only emits closeRequested; showGuestModal places it in a BottomSheet and connects that
 * signal to the sheet's close. The list and edit buttons go through GuestSheets::pushFrom with the
 * route arguments that the cart and form screens read.
 */
#include "modules/pos/guest/widgets/guest_modal.h"

#include <QClipboard>
#include <algorithm>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/pos/guest/widgets/sheet_push.h"
#include "modules/pos/widgets/list_row_parts.h"
#include "ui/app_icons.h"
#include "ui/bottom_sheet.h"
#include "ui/ui_helpers.h"

namespace {

const QColor kBlue(0x21, 0x96, 0xf3);

// One line of the sheet: the value in small bold text and a blue copy icon; a tap
// copies the value exactly as stored.
class CopyRow : public QWidget {
 public:
  // The raw value is kept for copying and as a property, while the label shows it trimmed.
  CopyRow(QString value, QWidget* parent) : QWidget(parent), value_(std::move(value)) {
    setObjectName(QStringLiteral("copyRow"));
    setProperty("value", value_);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 6, 4, 6);
    auto* text = new QLabel(value_.trimmed(), this);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont font = text->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 0.9);
    text->setFont(font);
    row->addWidget(text, 1);
    auto* icon = new QLabel(this);
    icon->setPixmap(AppIcons::pixmap(AppIcon::Copy, kBlue, 18));
    row->addWidget(icon);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Copies only on a left-button release inside the row, so moving off the row before releasing
    // cancels the copy.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    QGuiApplication::clipboard()->setText(value_);
    UIHelpers::showPlainSnackBar(this, QStringLiteral("Đã copy"), 1000);
  }

 private:
  QString value_;
};

QPushButton* sheetButton(AppIcon icon, const char* key, const char* name, QWidget* parent) {
  auto* button = new QPushButton(AppIcons::icon(icon, QColor(0x42, 0x42, 0x42)), translate(QLatin1String(key)), parent);
  button->setObjectName(QLatin1String(name));
  button->setMinimumHeight(38);
  return button;
}

}  // namespace

GuestModal::GuestModal(GuestModel customer, QWidget* parent) : QWidget(parent), customer_(std::move(customer)) {
  setObjectName(QStringLiteral("guestModal"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 4, 0, 0);
  column->setSpacing(4);
  // The rating is clamped to 0..5: a stored 7 shows five stars, and zero or a negative value hides
  // the star row.
  const int rating = int(std::clamp<qint64>(customer_.customerRating.value_or(0), 0, 5));
  if (rating > 0) {
    auto* stars = new QHBoxLayout;
    ListRowParts::addRatingStars(stars, rating, 22, this);
    stars->addStretch();
    column->addLayout(stars);
  }
  // The rows follow this order: name, short name, phone, address, description. The name is wrapped
  // in OptText to fit the list, and absent or whitespace-only values get no row.
  for (const RecordValue::OptText& value :
       {RecordValue::OptText(customer_.name), customer_.nameSort, customer_.phone, customer_.address, customer_.description}) {
    if (value && !value->trimmed().isEmpty()) column->addWidget(new CopyRow(*value, this));
  }

  auto* buttons = new QHBoxLayout;
  auto* list = sheetButton(AppIcon::List, "list", "listButton", this);
  // A customer without a local id sends guestId 0 to the cart.
  const qint64 id = customer_.id.value_or(0);
  connect(list, &QPushButton::clicked, this, [this, id] {
    GuestSheets::pushFrom(this, QStringLiteral("/pos-cart"), {{QStringLiteral("guestId"), id}});
  });
  buttons->addWidget(list);
  auto* edit = sheetButton(AppIcon::Edit, "edit", "editButton", this);
  connect(edit, &QPushButton::clicked, this, [this] {
    GuestSheets::pushFrom(this, QStringLiteral("/pos-guest-add"), {{QStringLiteral("record"), QVariant::fromValue(customer_)}});
  });
  buttons->addWidget(edit);
  column->addLayout(buttons);
  auto* close = sheetButton(AppIcon::Close, "close", "closeButton", this);
  connect(close, &QPushButton::clicked, this, &GuestModal::closeRequested);
  column->addWidget(close);
}

void showGuestModal(QWidget* context, const GuestModel& customer) {
  auto* modal = new GuestModal(customer);
  BottomSheet* sheet = BottomSheet::show(context, modal);
  QObject::connect(modal, &GuestModal::closeRequested, sheet, &BottomSheet::close);
}
