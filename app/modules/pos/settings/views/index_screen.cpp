/*
 * Shows the POS settings as cards and opens the form to create or edit one. A stacked body
 * switches between a spinner, an empty-state label and a scrolled column of cards. redraw picks
 * the page from the view model's loading flag and list, and it runs on every changed signal. The
 * first load is queued after construction, and every close of the form reloads the list.
 */
#include "modules/pos/settings/views/index_screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/pos/settings/viewmodels/setting_view_model.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/busy_indicator.h"
#include "ui/navigator.h"

namespace pos_settings {

IndexScreen::IndexScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent), vm_(ctx.read<SettingViewModel>()) {
  setObjectName(QStringLiteral("posSettingIndexScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new AppBar(translate(QStringLiteral("pos_config")), this);
  bar->setTitleCentered(true);
  layout->addWidget(bar);

  auto* createRow = new QHBoxLayout;
  createRow->setContentsMargins(16, 12, 16, 4);
  auto* create = new QPushButton(AppIcons::icon(AppIcon::AddBox), translate(QStringLiteral("create")), this);
  create->setObjectName(QStringLiteral("createButton"));
  create->setIconSize(QSize(20, 20));
  // Empty arguments open the form for a new entry.
  connect(create, &QPushButton::clicked, this, [this] { openForm({}); });
  createRow->addWidget(create);
  createRow->addStretch();
  layout->addLayout(createRow);

  auto* bodyHost = new QWidget(this);
  // Holds three pages, the spinner, the empty label and the card list; redraw chooses which one is
  // shown.
  body_ = new QStackedLayout(bodyHost);

  spinner_ = new QWidget(bodyHost);
  auto* spinnerLayout = new QVBoxLayout(spinner_);
  spinnerLayout->addWidget(new BusyIndicator(32, 3, QColor(0x60, 0x7d, 0x8b), spinner_), 0, Qt::AlignCenter);
  body_->addWidget(spinner_);

  // This text is shown as it is, without translation.
  auto* emptyLabel = new QLabel(QStringLiteral("Chưa có cấu hình nào."), bodyHost);
  emptyLabel->setObjectName(QStringLiteral("emptyLabel"));
  emptyLabel->setAlignment(Qt::AlignCenter);
  emptyLabel->setStyleSheet(QStringLiteral("color: #9e9e9e;"));
  empty_ = emptyLabel;
  body_->addWidget(empty_);

  auto* scroll = new QScrollArea(bodyHost);
  scroll->setObjectName(QStringLiteral("settingsScrollArea"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // The card page is the scroll area itself; cards go into the column inside it.
  list_ = scroll;
  auto* cardsHost = new QWidget(scroll);
  cards_ = new QVBoxLayout(cardsHost);
  cards_->setContentsMargins(16, 8, 16, 16);
  cards_->setSpacing(8);
  scroll->setWidget(cardsHost);
  body_->addWidget(list_);
  layout->addWidget(bodyHost, 1);

  connect(vm_, &ViewModel::changed, this, &IndexScreen::redraw);
  // Drawn once now from the view model's current state, before any data has been read.
  redraw();
  // After the first frame, so the screen shows at once.
  QTimer::singleShot(0, this, [this] { vm_->loadData(); });
}

void IndexScreen::redraw() {
  // While loading, the previous cards stay built but are hidden behind the spinner.
  if (vm_->isLoading()) {
    body_->setCurrentWidget(spinner_);
    return;
  }
  // An empty list shows the label. Any old cards stay in the column but are not shown.
  if (vm_->settings.isEmpty()) {
    body_->setCurrentWidget(empty_);
    return;
  }
  // takeAt(0) drains the whole column, including the trailing stretch. The stretch has no widget,
  // so its delete receives nullptr.
  while (QLayoutItem* item = cards_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  // Cards follow the view model's order, newest first.
  for (const SettingModel& setting : vm_->settings) cards_->addWidget(card(setting));
  // The stretch keeps the cards at the top when they do not fill the view.
  cards_->addStretch();
  body_->setCurrentWidget(list_);
}

QWidget* IndexScreen::card(const SettingModel& setting) {
  // Created without a parent; addWidget in redraw reparents the card into the column.
  auto* frame = new QFrame;
  frame->setObjectName(QStringLiteral("settingCard"));
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setStyleSheet(QStringLiteral("#settingCard { background: white; border: 1px solid #e0e0e0; border-radius: 8px; }"));
  auto* row = new QHBoxLayout(frame);
  row->setContentsMargins(16, 10, 8, 10);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  auto* title = new QLabel(setting.name, frame);
  title->setObjectName(QStringLiteral("settingTitle"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  // Plain text, so a name containing markup shows literally.
  title->setTextFormat(Qt::PlainText);
  title->setWordWrap(true);
  texts->addWidget(title);
  // For example, value "10", type "number" and description "Tax" give "10 (number)" with "Tax" on
  // a second line. An entry without a description leaves that second line empty.
  auto* subtitle = new QLabel(setting.value + QStringLiteral(" (") + setting.type + QStringLiteral(")\n") +
                                  setting.description.value_or(QString()),
                              frame);
  subtitle->setObjectName(QStringLiteral("settingSubtitle"));
  subtitle->setTextFormat(Qt::PlainText);
  subtitle->setWordWrap(true);
  subtitle->setStyleSheet(QStringLiteral("color: #616161;"));
  texts->addWidget(subtitle);
  row->addLayout(texts, 1);

  auto* edit = new QToolButton(frame);
  edit->setObjectName(QStringLiteral("editButton"));
  edit->setIcon(AppIcons::icon(AppIcon::NotePencil, QColor(0x67, 0x3a, 0xb7)));
  edit->setIconSize(QSize(22, 22));
  edit->setToolTip(translate(QStringLiteral("edit")));
  edit->setAutoRaise(true);
  // The setting is copied into the QVariant when the card is built, so the form opens with the
  // entry as it was at that time.
  const QVariant record = QVariant::fromValue(setting);
  connect(edit, &QToolButton::clicked, this, [this, record] { openForm({{QStringLiteral("record"), record}}); });
  row->addWidget(edit, 0, Qt::AlignVCenter);
  return frame;
}

void IndexScreen::openForm(const QVariantMap& arguments) {
  // Whatever happened in the form (saved, refused, closed), the list is read again.
  Navigator::of(this)->pushNamed(QStringLiteral("/pos-setting-add"), arguments).then(this, [this](const QVariant&) {
    vm_->loadData();
  });
}

}  // namespace pos_settings
