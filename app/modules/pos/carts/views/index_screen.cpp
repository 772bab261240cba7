/*
 * Lists sales in a paged card list grouped under date headings, with status chips, a keyword
 * search, a view of lines only and a panel of totals. The shared CartViewModel feeds the rows by
 * index. Its changed signal drives sync, which rebuilds or extends the list, and each rebuild of
 * the list restyles the bar, chips and totals through rebuildChrome. Route arguments choose a sale
 * to open and frame, a customer to filter by and a starting keyword; without arguments the first
 * load waits for the first shown frame, after settings are read. Card and sheet actions go to the
 * sell route, to short-lived print and give-back view models, or to the VAT view model, whose
 * messages come back here and reload the list on success.
 */
#include "modules/pos/carts/views/index_screen.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/format_helpers.h"
#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/pos/bills/viewmodels/api_go_vat_view_model.h"
#include "modules/pos/carts/viewmodels/cart_print_view_model.h"
#include "modules/pos/carts/viewmodels/cart_view_model.h"
#include "modules/pos/carts/viewmodels/give_back_view_model.h"
#include "modules/pos/carts/viewmodels/print_all_view_model.h"
#include "modules/pos/carts/widgets/cart_detail_view.h"
#include "modules/pos/carts/widgets/cart_lines_card.h"
#include "modules/pos/carts/widgets/shipping_status_menu.h"
#include "modules/pos/layouts/resizable_left_menu.h"
#include "modules/pos/pos/viewmodels/backup_to_email_view_model.h"
#include "modules/pos/widgets/cloud_icon.h"
#include "modules/pos/widgets/elided_label.h"
#include "modules/pos/widgets/expandable_card.h"
#include "modules/pos/widgets/list_actions.h"
#include "modules/pos/widgets/list_parts.h"
#include "modules/pos/widgets/list_row_parts.h"
#include "modules/pos/widgets/paged_card_list.h"
#include "modules/pos/widgets/tap_label.h"
#include "modules/pos/widgets/time_filter_picker.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/bottom_sheet.h"
#include "ui/flow_layout.h"
#include "ui/navigator.h"
#include "ui/clear_layout.h"
#include "ui/ui_helpers.h"

namespace carts {

namespace {

constexpr int kRowHeight = 140;     // the scroll step per row towards the route's sale

// A whole number argument; anything else counts as absent.
std::optional<qint64> wholeNumber(const QVariant& value) {
  // Only integer types count: the text "12" or a double gives nullopt, so the route's id stays
  // empty.
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long:
      return value.toLongLong();
    default:
      return std::nullopt;
  }
}

// Shows the widgets of a rebuilt part at once: left to Qt, a widget added to a shown
// parent appears only after the next turn of the event loop, so a frame would miss it.
void showLaidOut(QLayout* layout) {
  // Walks nested layouts recursively; items that are neither widgets nor layouts, such as spacers,
  // are skipped.
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (QWidget* widget = item->widget()) widget->show();
    else if (QLayout* inner = item->layout()) showLaidOut(inner);
  }
}

// A size of 13 at a scale of 1.2 gives 15.6, rounded to "16px".
QString fontPx(double px) { return QString::number(qRound(px * getFontSizeScale())) + QStringLiteral("px"); }

}  // namespace

IndexScreen::IndexScreen(RouteContext& ctx, QWidget* parent)
    : QWidget(parent),
      vm_(ctx.read<CartViewModel>()),
      backup_(ctx.read<BackupToEmailViewModel>()),
      printAll_(ctx.read<PrintAllViewmodel>()),
      apiGoVatVM_(new ApiGoVatViewModel(this)),
      cartVM_(new CartViewModel(this)) {
  setObjectName(QStringLiteral("cartIndexScreen"));
  // Each VAT message is shown as it arrives; a successful one also reloads the list.
  connect(apiGoVatVM_, &ApiGoVatViewModel::message, this, [this](const NotifyBack& value) {
    UIHelpers::showSnackBar(this, value.status, value.message);
    if (value.status) _loadDatas();
  });

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  appBar_ = new AppBar(translate(QStringLiteral("cart_manager")), this);
  searchToggle_ = new QToolButton(appBar_);
  searchToggle_->setObjectName(QStringLiteral("searchToggleButton"));
  searchToggle_->setAutoRaise(true);
  // Toggling rebuilds the rows, which restyles the bar and shows or hides the field; focus goes to
  // the field only when it opens.
  connect(searchToggle_, &QToolButton::clicked, this, [this] {
    showSearch = !showSearch;
    rebuild();
    if (showSearch) keyword_->setFocus();
  });
  itemsToggle_ = new QToolButton(appBar_);
  itemsToggle_->setObjectName(QStringLiteral("itemsToggleButton"));
  itemsToggle_->setAutoRaise(true);
  // Every row is built anew, because buildRow chooses between the sale card and the line card by
  // this flag.
  connect(itemsToggle_, &QToolButton::clicked, this, [this] {
    showItemsOnly = !showItemsOnly;
    rebuild();
  });
  appBar_->addAction(searchToggle_);
  appBar_->addAction(itemsToggle_);
  // Start selecting and select all change the selection and then refresh the cards; delete goes
  // through a confirmation in deleteSelected; the extra entry opens the delivery route.
  listActions_ = new ListActions(
      false,
      [this] {
        selection.startSelecting();
        refreshSelection();
      },
      [this] {
        selection.selectAll(idsOfLoaded());
        refreshSelection();
      },
      [this] { deleteSelected(); },
      {ListMenuAction{AppIcons::icon(AppIcon::LocalShipping), translate(QStringLiteral("delivery")),
                      [this] { Navigator::of(this)->pushNamed(QStringLiteral("/pos-delivery")); }, QColor()}},
      appBar_);
  listActions_->setObjectName(QStringLiteral("listActions"));
  listActions_->setToolTip(translate(QStringLiteral("create")));
  appBar_->addAction(listActions_);
  root->addWidget(appBar_);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  // The left menu's close callback hides it and records that it is closed.
  leftMenu_ = new ResizableLeftMenu(50, 100, [this] {
    showLeftMenu = false;
    leftMenu_->hide();
  });
  body->addWidget(leftMenu_);
  auto* column = new QVBoxLayout;
  column->setContentsMargins(8, 4, 8, 4);
  chips_ = new QWidget(this);
  chips_->setObjectName(QStringLiteral("statusChips"));
  // The flow layout becomes chips_'s layout and is read back from there in rebuildChips.
  new FlowLayout(chips_, 8);
  column->addWidget(chips_);
  keyword_ = new QLineEdit(this);
  keyword_->setObjectName(QStringLiteral("keywordLineEdit"));
  keyword_->setPlaceholderText(translate(QStringLiteral("input_keywork_search")));
  keyword_->setToolTip(translate(QStringLiteral("input_name_or_sku")));
  // Although named for clearing, the action shows the search icon; it empties the field and loads
  // all sales.
  QAction* clear = keyword_->addAction(AppIcons::icon(AppIcon::Search), QLineEdit::TrailingPosition);
  clear->setObjectName(QStringLiteral("keywordClearAction"));
  clear->setToolTip(translate(QStringLiteral("search")));
  connect(clear, &QAction::triggered, this, [this] {
    {
      // The signal blocker keeps clear() from firing textChanged, which would start a second load
      // and switch to the line view.
      const QSignalBlocker quiet(keyword_);
      keyword_->clear();
    }
    vm_->loadDatas(QString());
  });
  // Every change searches at once; the keyword load leaves the route's customer out.
  connect(keyword_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Typing switches to the line view; the flag takes effect when the rows are next built.
    showItemsOnly = true;
    vm_->loadDatas(text);
  });
  column->addWidget(keyword_);
  list_ = new PagedCardList(this);
  list_->setObjectName(QStringLiteral("cartList"));
  // Paging also needs onLoadMore, which is set only after the first frame.
  list_->canLoadMore = [this] { return vm_->hasMore && !vm_->isLoading(); };
  PagedCardList::Rows rows;
  rows.count = [this] { return int(vm_->carts.size()); };
  rows.key = [this](int i) { return vm_->carts.at(i).id.value_or(0); };
  rows.build = [this](int i) { return buildRow(i); };
  rows.expanded = [this](int i) { return &vm_->carts[i].isExpanded; };
  // Returns a heading widget, or nullptr when the row continues the previous date.
  rows.headingBefore = [this](int i) { return dateHeading(i); };
  list_->setRows(std::move(rows));
  // A sale is selected by both its local id and its server id, so deletion can reach both.
  list_->setSelection(&selection, [this](int i) { return ListSelection::Ids{vm_->carts.at(i).id, vm_->carts.at(i).idBackEnd}; });
  connect(list_, &PagedCardList::selectionChanged, this, [this] { listActions_->setCanDelete(selection.isSelectionMode); });
  // What stands around the rows follows each rebuild of the rows.
  connect(list_, &PagedCardList::rebuilt, this, &IndexScreen::rebuildChrome);
  column->addWidget(list_, 1);
  stats_ = new QWidget(this);
  stats_->setObjectName(QStringLiteral("statsPanel"));
  new QVBoxLayout(stats_);
  column->addWidget(stats_);
  body->addLayout(column, 1);
  root->addLayout(body, 1);

  // A load's change resyncs the list, while a change of the sums rebuilds only the totals panel.
  connect(vm_, &ViewModel::changed, this, &IndexScreen::sync);
  connect(vm_, &CartViewModel::sumsChanged, this, &IndexScreen::rebuildStats);
  // The arguments are read before the first rebuild, so the route's sale is framed from the first
  // build.
  readArguments(ctx.arguments());
  rebuild();
}

IndexScreen::~IndexScreen() {
  // Disposes the two view models this screen created.
  apiGoVatVM_->dispose();
  cartVM_->dispose();
}

void IndexScreen::readArguments(const QVariantMap& arguments) {
  // Without arguments the load waits for afterFirstFrame; with arguments it is scheduled here for
  // the next turn, whether or not the screen is shown.
  if (arguments.isEmpty()) {
    loadAfterFirstFrame_ = true;
    return;
  }
  // A missing or non-integer id leaves the matching filter empty.
  routeCartId = wholeNumber(arguments.value(QStringLiteral("cartId")));
  routeGuestId = wholeNumber(arguments.value(QStringLiteral("guestId")));
  // Any argument turns on the mark on the route's sale's invoice button, until the first invoice
  // press.
  vatHighlight = true;
  QString keyword;
  const QVariant given = arguments.value(QStringLiteral("keyword"));
  if (given.typeId() == QMetaType::QString) {
    keyword = given.toString();
    // The blocker stops the text from triggering the textChanged load and the switch to the line
    // view.
    const QSignalBlocker quiet(keyword_);
    keyword_->setText(keyword);
  }
  // The keyword is captured by value for the deferred load.
  QTimer::singleShot(0, this, [this, keyword] { _loadDatas(keyword); });
}

void IndexScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show goes on; later shows return at once.
  if (firstFrameDone_) return;
  firstFrameDone_ = true;
  UIHelpers::afterThisTurn(this, [this] { afterFirstFrame(); });
}

void IndexScreen::afterFirstFrame() {
  // The settings first: the cards depend on them, so the first page is built once.
  _initSettings();
  // Only when there were no route arguments; otherwise readArguments already scheduled the load.
  if (loadAfterFirstFrame_) _loadDatas();
  // Paging starts here: the list asks for the next page near its end from now on.
  list_->onLoadMore = [this] { vm_->loadMore(); };
  // Paging can be asked for only now that onLoadMore is set.
  list_->maybeLoadMore();
  // The backup check on a turn of its own: the first page is shown before it.
  QTimer::singleShot(0, this, &IndexScreen::_backupAuto);
}

void IndexScreen::_initSettings() {
  loadSettingsCache();
  isOnline = getBoolSetting(QStringLiteral("is_online"));
  enableTax = getBoolSetting(QStringLiteral("enable_tax"));
  enableShippingStatus = getBoolSetting(QStringLiteral("enable_shipping_status"));
  backupRecipient_ = getSettingSync(QStringLiteral("backup_to_email"));
  bool whole = false;
  const int days = getSettingSync(QStringLiteral("backup_frequency")).trimmed().toInt(&whole);
  // A frequency text such as " 7 " gives 7, while "weekly" or an empty text gives no frequency.
  backupFrequency_ = whole ? std::optional<int>(days) : std::nullopt;
  backupConfigDone_ = getSettingSync(QStringLiteral("email_config_done"));
  backupConfigSent_ = getSettingSync(QStringLiteral("email_config_sent"));
  // Rebuilds the rows so the cards use the settings just read.
  rebuild();
}

void IndexScreen::_backupAuto() {
  // There is nothing to check without the backup view model from the route context; the settings
  // flag is read fresh for the check, and only a successful result is shown.
  if (!backup_) return;
  // The application password is read only here and handed straight to the check.
  backup_
      ->checkBackUp(backupRecipient_, backupFrequency_, getBoolSetting(QStringLiteral("email_config_done")),
                    backupConfigSent_, getSecretSetting(QStringLiteral("email_password_app")))
      .then(this, [this](const NotifyBack& result) {
        if (result.status) UIHelpers::showSnackBar(this, true, result.message);
      });
}

void IndexScreen::_loadDatas(const QString& keyword) {
  // Every load carries the route's customer; when a route sale is set, the scroll is tried on the
  // next turn and does nothing unless that sale is loaded by then.
  vm_->loadDatas(keyword, routeGuestId);
  if (routeCartId) QTimer::singleShot(0, this, &IndexScreen::scrollToRouteCart);
}

void IndexScreen::scrollToRouteCart() {
  // Opens the route's sale in both the model and its built card, then scrolls to index ×
  // kRowHeight over 300 ms: index 3 scrolls to 420. Only the first match counts.
  if (!routeCartId) return;
  for (int i = 0; i < vm_->carts.size(); ++i) {
    if (vm_->carts[i].id != routeCartId) continue;
    vm_->carts[i].isExpanded = true;
    if (ExpandableCard* card = list_->cardOf(*routeCartId)) card->setExpanded(true);
    auto* animation = new QPropertyAnimation(list_->verticalScrollBar(), "value", this);
    animation->setObjectName(QStringLiteral("routeCartScroll"));
    animation->setDuration(300);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setEndValue(i * kRowHeight);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return;
  }
}

void IndexScreen::_toggleSelection(qint64 cartId, std::optional<qint64> serverId) {
  // Toggles by local and server id, then refreshes the delete button and the cards.
  selection.toggle(cartId, serverId);
  refreshSelection();
}

void IndexScreen::refreshSelection() {
  listActions_->setCanDelete(selection.isSelectionMode);
  // The line view's cards carry only their tint: they are built anew.
  if (showItemsOnly) return list_->rebuild();
  // The card view restyles its existing cards for the new selection.
  list_->refreshSelection();
}

QList<ListSelection::Ids> IndexScreen::idsOfLoaded() const {
  QList<ListSelection::Ids> ids;
  // Select all covers every loaded sale, not only the cards built so far.
  for (const CartModel& c : vm_->carts) ids << ListSelection::Ids{c.id, c.idBackEnd};
  return ids;
}

const QList<ExpandableCard*>& IndexScreen::cards() const { return list_->cards(); }

void IndexScreen::deleteSelected() {
  // The text reads "delete", the selected count and "items", each word translated.
  const QString content = translate(QStringLiteral("delete")) + QStringLiteral(" ") +
                          QString::number(selection.selectedIds.size()) + QStringLiteral(" ") +
                          translate(QStringLiteral("items"));
  UIHelpers::showConfirmDialog(this, content, QStringLiteral("delete_confirmation_text"))
      .then(this, [this](bool yes) {
        if (!yes) return;
        // The deletion runs on the screen's own view model with the online flag and both sets of
        // ids.
        cartVM_->deleteMultiple(isOnline, selection.ids(), selection.backendIds())
            .then(this, [this](const NotifyBack& result) {
              UIHelpers::showSnackBar(this, result.status, result.message);
              if (!result.status) return;  // the selection stays for another try
              // On success the selection is emptied, delete is disabled and the list reloads.
              selection.clear();
              listActions_->setCanDelete(false);
              _loadDatas();
            });
      });
}

void IndexScreen::showResult(const NotifyBack& result, bool reloadOnSuccess) {
  UIHelpers::showSnackBar(this, result.status, result.message);
  // Reloads only when the result succeeded and the caller asked for a reload.
  if (result.status && reloadOnSuccess) _loadDatas();
}

// Opens the sell route with the sale under "row" and the given flag, such as "edit" or "same", set
// to true.
void IndexScreen::openSellScreen(const CartModel& cart, const QString& flag) {
  // The sell screen shows its own result and stays open: nothing to show on return.
  Navigator::of(this)->pushNamed(QStringLiteral("/pos"), {{QStringLiteral("row"), QVariant::fromValue(cart)},
                                                          {flag, true}});
}

void IndexScreen::pressInvoice(const CartModel& cart) {
  // Only the first invoice press after a route with arguments clears the mark.
  if (vatHighlight) {
    vatHighlight = false;
    // The marked button turns back where it stands; the panels are not built anew.
    for (CartDetailView* panel : list_->findChildren<CartDetailView*>()) panel->setInvoiceMarked(false);
  }
  // Its progress and result come through the message signal, shown as they arrive.
  apiGoVatVM_->sentInvoicePart1(cart);
}

void IndexScreen::_editCartNote(const CartModel& cart) {
  const QString current = cart.note.value_or(QString());
  const qint64 cartId = cart.id.value_or(0);
  // A null answer means cancelled; the answer is trimmed, and an answer equal to the current note
  // changes nothing: " call back " against "call back" is skipped.
  const auto apply = [this, cartId, current](const QString& answer) {
    if (answer.isNull()) return;
    const QString value = answer.trimmed();
    if (value == current) return;
    showResult(vm_->updateCartNote(cartId, value), true);
  };
  // When the answer hook is set it replaces the dialog and answers at once.
  if (noteEditorAnswer) return apply(noteEditorAnswer(current));

  auto* dialog = new QDialog(this);
  dialog->setObjectName(QStringLiteral("noteEditorDialog"));
  // The dialog deletes itself once closed.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setModal(true);
  dialog->setWindowTitle(translate(QStringLiteral("edit_note")));
  auto* layout = new QVBoxLayout(dialog);
  auto* title = new QLabel(dialog);
  title->setText(QStringLiteral("📝 ") + translate(QStringLiteral("edit_note")));
  title->setStyleSheet(QStringLiteral("font-weight: bold;"));
  layout->addWidget(title);
  auto* field = new QPlainTextEdit(current, dialog);
  field->setObjectName(QStringLiteral("noteTextEdit"));
  field->setPlaceholderText(translate(QStringLiteral("content")));
  field->setFixedWidth(400);
  // The field grows from three to six text lines, plus 12 px.
  const int line = field->fontMetrics().lineSpacing();
  field->setMinimumHeight(3 * line + 12);
  field->setMaximumHeight(6 * line + 12);
  layout->addWidget(field);
  auto* buttons = new QHBoxLayout;
  auto* cancel = new QPushButton(AppIcons::icon(AppIcon::Close, QColor(0xd3, 0x2f, 0x2f)),
                                 translate(QStringLiteral("cancel")), dialog);
  cancel->setObjectName(QStringLiteral("noteCancelButton"));
  cancel->setStyleSheet(QStringLiteral("color: #d32f2f;"));
  auto* update = new QPushButton(AppIcons::icon(AppIcon::Save, QColor(0x2e, 0x7d, 0x32)),
                                 translate(QStringLiteral("update")), dialog);
  update->setObjectName(QStringLiteral("noteUpdateButton"));
  update->setStyleSheet(QStringLiteral("color: #2e7d32;"));
  buttons->addStretch(1);
  buttons->addWidget(cancel);
  buttons->addWidget(update);
  layout->addLayout(buttons);
  connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  // The text is read before accept(); the pointer guard skips the update if the screen is gone by
  // then.
  connect(update, &QPushButton::clicked, dialog, [dialog, field, apply, self = QPointer<IndexScreen>(this)] {
    const QString text = field->toPlainText();
    dialog->accept();
    if (self) apply(text);
  });
  // open() shows the modal dialog without waiting, so this method returns at once.
  dialog->open();
  field->setFocus();
}

void IndexScreen::_showCartDetail(const CartModel& cart) {
  // The sheet never reloads itself: it shows the sale as it was when it opened.
  CartDetailView::Actions actions;
  // Here give-back shows its result but does not reload, unlike the panel's.
  actions.edit = [this, cart] { openSellScreen(cart, QStringLiteral("edit")); };
  actions.giveBack = [this, sale = CartModel(cart)]() mutable {
    GiveBackViewmodel giveBack;
    UIHelpers::showSnackBar(this, giveBack.returnCart(sale));
  };
  actions.goodsReturn = [this] { UIHelpers::showSnackBar(this, false, QStringLiteral("Wait update last version")); };
  actions.print = [cart] {
    auto* print = new CartPrintViewmodel;
    print->view(cart, QStringLiteral("pdf")).then([print](const NotifyBack&) { print->deleteLater(); });
  };
  // The sheet shows the sale this card was built with; it is not read again.
  auto* view = new CartDetailView(cart, CartDetailView::Mode::LineSheet, enableTax, false, actions);
  BottomSheet* shown = BottomSheet::show(this, view);
  QPointer<BottomSheet> guard(shown);
  // "Đóng" closes the sheet.
  if (auto* close = view->findChild<QPushButton*>(QStringLiteral("closeButton")))
    connect(close, &QPushButton::clicked, shown, [guard] {
      // The guard makes a click after the sheet is gone do nothing.
      if (guard) guard->close();
    });
}

QString IndexScreen::_onlyDate(const QString& text) {
  // Tries parseDateTime first, then the first ten characters as an ISO date; a text matching
  // neither, or a blank one, gives an empty string.
  if (text.trimmed().isEmpty()) return QString();
  const QDateTime time = parseDateTime(text.trimmed());
  if (time.isValid()) return time.date().toString(QStringLiteral("yyyy-MM-dd"));
  const QDate day = QDate::fromString(text.trimmed().left(10), Qt::ISODate);
  return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString IndexScreen::cartTitle(const CartModel& cart) {
  const QString name = cart.name.value_or(QString());
  const QString guest = cart.guestName.value_or(QString()).trimmed();
  // A customer name of two or more characters gives "name - customer"; a shorter one falls back to
  // "name - total. quantity".
  if (guest.size() >= 2) return name + QStringLiteral(" - ") + guest;
  return name + QStringLiteral(" - ") + formatMoney(cart.total) + QStringLiteral(". ") + QString::number(cart.quantity);
}

void IndexScreen::sync() {
  // A first page is built anew once loaded, even under the same ids: a reload after an
  // action shows changed sales. Such a load starts from an empty list; a further page
  // starts with the rows shown and only adds its cards below them.
  if (vm_->isLoading() && vm_->carts.isEmpty()) list_->rebuildAfterLoad();
  // Passes the page, loading state and "more" flag to the list, which adds or replaces cards to
  // match.
  list_->sync(vm_->page, vm_->isLoading(), vm_->hasMore);
}

// The list's rebuilt signal then restyles everything around the rows through rebuildChrome.
void IndexScreen::rebuild() { list_->rebuild(); }

void IndexScreen::rebuildChrome() {
  // The icons, tooltip, delete button and search field follow the current flags.
  searchToggle_->setIcon(AppIcons::icon(showSearch ? AppIcon::Close : AppIcon::Search));
  itemsToggle_->setIcon(showItemsOnly ? AppIcons::icon(AppIcon::HeadlineView, QColor(0x19, 0x76, 0xd2))
                                      : AppIcons::icon(AppIcon::ListView, QColor(0x9e, 0x9e, 0x9e)));
  itemsToggle_->setToolTip(showItemsOnly ? QStringLiteral("Hiện sản phẩm") : QStringLiteral("Hiện giỏ hàng"));
  listActions_->setCanDelete(selection.isSelectionMode);
  keyword_->setVisible(showSearch);
  rebuildChips();
  rebuildStats();
}

void IndexScreen::rebuildChips() {
  // The chips are made once; a load only restyles them when the chosen status changed.
  QLayout* layout = chips_->layout();
  // The scaled 13px size is used in both chip styles.
  const QString size = fontPx(13);
  const QString chipStyle = QStringLiteral("QPushButton { background: #eeeeee; border-radius: 14px; padding: 4px 12px; "
                                           "font-size: %1; }")
                                .arg(size);
  // The first call makes the four status chips and the print chip; later calls only restyle.
  if (layout->isEmpty()) {
    for (const QString& key : {QStringLiteral("paid"), QStringLiteral("draft"), QStringLiteral("pending"),
                               QStringLiteral("returned")}) {
      auto* chip = new QPushButton(chips_);
      chip->setObjectName(key + QStringLiteral("ChipButton"));
      connect(chip, &QPushButton::clicked, this, [this, key] {
        // Tapping the chosen chip opens the time filter for searching; tapping another chip makes
        // its status the filter.
        if (vm_->statusLabel == key)
          TimeFilterPicker::show(this, QStringLiteral("search"), vm_);
        else
          vm_->setFilterStatus(key, key);
      });
      layout->addWidget(chip);
    }
    auto* print = new QPushButton(AppIcons::icon(AppIcon::Printer), translate(QStringLiteral("print")), chips_);
    print->setObjectName(QStringLiteral("printChipButton"));
    print->setStyleSheet(chipStyle);
    // The print chip opens the time filter with the print-all view model as its target, so the
    // chosen period prints the ledger.
    connect(print, &QPushButton::clicked, this, [this] {
      if (printAll_) TimeFilterPicker::show(this, QStringLiteral("print"), printAll_);
    });
    layout->addWidget(print);
    // Shows the new chips at once instead of after a turn of the event loop.
    showLaidOut(layout);
  }
  // Stops one short of the end, because the print chip is last and is never restyled.
  for (int i = 0; i < layout->count() - 1; ++i) {
    auto* chip = static_cast<QPushButton*>(layout->itemAt(i)->widget());
    // The key is the object name minus "ChipButton": "paidChipButton" gives "paid".
    const QString key = chip->objectName().chopped(int(qstrlen("ChipButton")));
    const bool selected = vm_->statusLabel == key;
    // A chip whose stored state already matches is left alone.
    if (chip->property("selected").isValid() && chip->property("selected").toBool() == selected) continue;
    chip->setProperty("selected", selected);
    // The chosen chip gets a "▾" and the filled blue style.
    chip->setText(translate(key) + (selected ? QStringLiteral(" ▾") : QString()));
    chip->setStyleSheet(selected ? QStringLiteral("QPushButton { background: #1976d2; color: white; font-weight: bold; "
                                                  "border-radius: 14px; padding: 4px 12px; font-size: %1; }")
                                       .arg(size)
                                 : chipStyle);
  }
}

QWidget* IndexScreen::dateHeading(int index) {
  // A new date starts a heading; rows without a readable date count as one date.
  const CartModel& cart = vm_->carts[index];
  // Rows whose dates cannot be read all give an empty day, so consecutive ones share a heading.
  const QString day = _onlyDate(cart.createdAt.value_or(QString()));
  if (index > 0 && day == _onlyDate(vm_->carts[index - 1].createdAt.value_or(QString()))) return nullptr;
  // The heading shows the formatted creation date, or the translated "date_error" text when there
  // is none.
  auto* header = new QLabel(cart.createdAt && !cart.createdAt->isEmpty() ? formatDate(*cart.createdAt)
                                                                          : translate(QStringLiteral("date_error")));
  header->setObjectName(QStringLiteral("dateHeader"));
  QFont font = header->font();
  font.setBold(true);
  font.setPixelSize(qRound(13 * getFontSizeScale()));
  header->setFont(font);
  header->setContentsMargins(0, 4, 0, 0);
  return header;
}

QWidget* IndexScreen::buildRow(int index) {
  // The line view builds a line card for the sale; the card view builds an expandable card.
  if (showItemsOnly) return buildItemsCard(vm_->carts[index]);
  return buildCard(index);
}

ExpandableCard* IndexScreen::buildCard(int index) {
  const CartModel& cart = vm_->carts[index];
  const qint64 id = cart.id.value_or(0);
  auto* head = new QWidget;
  // One height for every row, whether it carries the unpaid sale's buttons or not.
  head->setMinimumHeight(42);
  // In selection mode a leading mark comes first, and tapping it toggles the sale by both ids.
  auto* top = new QHBoxLayout(head);
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(4);
  if (selection.isSelectionMode)
    top->addWidget(ListRowParts::leadingMark(true, selection.isSelected(cart.id), id, head,
                                             [this, id, serverId = cart.idBackEnd] { _toggleSelection(id, serverId); }));
  // The customer's part of the title in blue; what does not fit ends with "…".
  const QString guest = cart.guestName.value_or(QString()).trimmed();
  // The title's size is 14 scaled by the font scale.
  QFont titleFont = head->font();
  titleFont.setPixelSize(qRound(14 * getFontSizeScale()));
  if (guest.size() >= 2) {
    auto* name = new QLabel(cart.name.value_or(QString()) + QStringLiteral(" - "), head);
    name->setFont(titleFont);
    top->addWidget(name);
    auto* customer = new ElidedLabel(guest, head);
    customer->setObjectName(QStringLiteral("cartTitleLabel"));
    customer->setFont(titleFont);
    ListRowParts::setTextColor(customer, QColor(0x15, 0x65, 0xc0));
    top->addWidget(customer, 1);
  } else {
    auto* title = new ElidedLabel(cartTitle(cart), head);
    title->setObjectName(QStringLiteral("cartTitleLabel"));
    title->setFont(titleFont);
    top->addWidget(title, 1);
  }
  // The cloud mark appears only when online, and shows synced when synced is 1.
  if (isOnline) top->addWidget(new CloudIcon(cart.synced.value_or(0) == 1, head));
  const QString status = cart.status.value_or(QString());
  // Credit sales get a money icon: green once paid, red otherwise.
  if (cart.paymentMethod == QStringLiteral("credit")) {
    auto* credit = new QLabel(head);
    credit->setObjectName(QStringLiteral("creditIcon"));
    credit->setPixmap(AppIcons::pixmap(AppIcon::Money, status == QStringLiteral("paid") ? QColor(0x2e, 0x7d, 0x32)
                                                                                          : QColor(0xd3, 0x2f, 0x2f),
                                       20));
    top->addWidget(credit);
  }
  // Sales that are not paid get the shipping menu, when enabled, and a status button that opens
  // the sale for editing.
  if (status != QStringLiteral("paid")) {
    if (enableShippingStatus)
      top->addWidget(new ShippingStatusMenu(cart.shippingStatus.value_or(QString()),
                                            [this, id](const QString& value) {
                                              // A changed shipping status is saved, its result
                                              // shown, and the list reloaded on success.
                                              showResult(vm_->updateShipingStatus(id, value), true);
                                            },
                                            head));
    const StatusInfo info = UIHelpers::getStatusInfo(status);
    auto* edit = ListRowParts::iconButton(info.icon, info.color, QStringLiteral("edit"), "statusButton", head);
    connect(edit, &QToolButton::clicked, this, [this, cart] { openSellScreen(cart, QStringLiteral("edit")); });
    top->addWidget(edit);
  }

  // The detail panel is built when the card first opens, from the sale as it was loaded:
  // a page of closed cards costs only their head lines.
  auto* card = new ExpandableCard(head, [this, cart]() -> QWidget* { return buildPanel(cart); });
  // The card carries the sale's id as a property, is tinted when selected, and is framed when it
  // is the route's sale.
  card->setProperty("cartId", id);
  card->setSelected(selection.isSelected(cart.id));
  card->setFramed(routeCartId && *routeCartId == id);
  return card;
}

QWidget* IndexScreen::buildItemsCard(const CartModel& cart) {
  // The line view: no check box and no long press; the tint and the frame stay.
  const qint64 id = cart.id.value_or(0);
  // The line card takes the selection tint and the route frame when it is built.
  auto* card = new CartLinesCard(selection.isSelected(cart.id), routeCartId && *routeCartId == id);
  card->setProperty("cartId", id);
  auto* inner = new QVBoxLayout(card);
  inner->setContentsMargins(12, 6, 12, 6);
  inner->setSpacing(2);
  // One row per line: a bullet with the name and quantity, then the purchase price and the selling
  // price in green; tapping the name opens the sale's sheet.
  for (const CartItemModel& line : cart.items) {
    auto* row = new QWidget(card);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TapLabel(QStringLiteral("• ") + line.name + QStringLiteral(" (x") +
                                       QString::number(line.quantity) + QStringLiteral(")"),
                                   [this, cart] { _showCartDetail(cart); }, row),
                      1);
    auto* price = new QLabel(formatNumber(line.priceIn.value_or(0)) + QStringLiteral("/ ") +
                                 formatMoney(line.price.value_or(0)),
                             row);
    ListRowParts::setTextColor(price, QColor(0x2e, 0x7d, 0x32), true);
    layout->addWidget(price);
    inner->addWidget(row);
  }
  return card;
}

QWidget* IndexScreen::buildPanel(const CartModel& cart) {
  CartDetailView::Actions actions;
  // "edit" reopens the sale for editing; "same" opens a new sale from it.
  actions.edit = [this, cart] { openSellScreen(cart, QStringLiteral("edit")); };
  actions.copy = [this, cart] { openSellScreen(cart, QStringLiteral("same")); };
  actions.giveBack = [this, sale = CartModel(cart)]() mutable {
    GiveBackViewmodel giveBack;
    showResult(giveBack.returnCart(sale), true);
  };
  actions.goodsReturn = [this] { UIHelpers::showSnackBar(this, false, QStringLiteral("Wait update last version")); };
  // Each print makes its own view model for "pdf" or "image" and deletes it once the future
  // finishes.
  const auto print = [cart](const QString& kind) {
    auto* printer = new CartPrintViewmodel;
    printer->view(cart, kind).then([printer](const NotifyBack&) { printer->deleteLater(); });
  };
  actions.print = [print] { print(QStringLiteral("pdf")); };
  actions.picture = [print] { print(QStringLiteral("image")); };
  actions.invoice = [this, cart] { pressInvoice(cart); };
  actions.note = [this, cart] { _editCartNote(cart); };
  // The invoice button is marked only while the highlight is on and this is the route's sale.
  const bool marked = vatHighlight && routeCartId && cart.id == routeCartId;
  auto* panel = new CartDetailView(cart, CartDetailView::Mode::Panel, enableTax, marked, actions);
  panel->setObjectName(QStringLiteral("cartDetailPanel"));
  return panel;
}

void IndexScreen::rebuildStats() {
  QLayout* layout = stats_->layout();
  // The panel is emptied and refilled on each call, and stays hidden while showStats is false.
  clearLayout(layout);
  stats_->setVisible(showStats);
  if (!showStats) return;
  auto* box = static_cast<QVBoxLayout*>(layout);
  if (!vm_->displayFrom.isEmpty()) {
    auto* period = new QLabel(QStringLiteral("📅 ") + vm_->displayFrom + QStringLiteral("  ➔  ") + vm_->displayTo,
                              stats_);
    period->setObjectName(QStringLiteral("periodLabel"));
    box->addWidget(period);
  }
  // Tapping any figure hides the whole panel; the hiding runs on the next turn, so the panel is
  // not rebuilt from inside the tapped label's own handler.
  const auto hide = [this] {
    showStats = false;
    rebuildStats();
  };
  const auto figure = [&](const QString& key, double amount, bool isProfit, double size) {
    auto* label = new TapLabel(QString(), [hide] { QTimer::singleShot(0, hide); }, stats_);
    label->setObjectName(key + QStringLiteral("Figure"));
    QString color = QStringLiteral("#212121");
    // Profit is orange when zero or more and red when negative; other figures are dark grey.
    if (isProfit) color = amount >= 0 ? QStringLiteral("#ef6c00") : QStringLiteral("#d32f2f");
    label->setProperty("amountColor", color);
    label->setText(QStringLiteral("<span style='color:#616161'>%1</span><br><span style='color:%2; font-weight:bold; "
                                  "font-size:%3'>%4</span>")
                       .arg(translate(key).toHtmlEscaped(), color, fontPx(size), formatMoney(amount).toHtmlEscaped()));
    return label;
  };
  // With tax on, the final total comes first in a larger font, and the VAT figure joins the row.
  if (enableTax) box->addWidget(figure(QStringLiteral("final_total"), vm_->finalTotal, false, 20));
  auto* row = new QHBoxLayout;
  row->addWidget(figure(QStringLiteral("total_no_vat"), vm_->total, false, 14));
  if (enableTax) row->addWidget(figure(QStringLiteral("total_vat"), vm_->totalVatAmount, false, 14));
  // Profit is total minus cost: 500000 − 320000 shows 180000 in orange.
  row->addWidget(figure(QStringLiteral("total_profit"), vm_->total - vm_->totalCost, true, 14));
  box->addLayout(row);
  // Shows the rebuilt figures at once.
  showLaidOut(box);
}

}  // namespace carts
