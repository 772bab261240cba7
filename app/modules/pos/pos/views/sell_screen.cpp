#include "modules/pos/pos/views/sell_screen.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPromise>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "config/format_helpers.h"
#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/advs/viewmodels/adv_view_model.h"
#include "modules/pos/carts/models/cart_model.h"
#include "modules/pos/carts/viewmodels/add_cart_view_model.h"
#include "modules/pos/guest/models/guest_model.h"
#include "modules/pos/guest/widgets/guest_form_search.h"
#include "modules/pos/layouts/resizable_left_menu.h"
#include "modules/pos/pos/services/cart_figures.h"
#include "modules/pos/pos/viewmodels/api_load_view_model.h"
#include "modules/pos/pos/viewmodels/sell_search_model.h"
#include "modules/pos/pos/widgets/adv_strip.h"
#include "modules/pos/pos/widgets/cart_summary_view.h"
#include "modules/pos/pos/widgets/cart_table_view.h"
#include "modules/pos/pos/widgets/pos_action_panel.h"
#include "modules/pos/pos/widgets/sell_result_delegate.h"
#include "modules/pos/pos/widgets/variant_picker.h"
#include "modules/pos/widgets/code_input_field.h"
#include "modules/users/viewmodels/auth_view_model.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace {

constexpr int kResultsMaxHeight = 350;
constexpr int kNoticeMs = 4000;

QWidget* divider(QWidget* parent) {
  auto* line = new QWidget(parent);
  line->setFixedWidth(2);
  line->setAttribute(Qt::WA_StyledBackground);
  line->setStyleSheet(QStringLiteral("background: #BDBDBD;"));
  return line;
}

int stockOf(const ProductVariantModel& variant) { return int(variant.stockQuantity.value_or(0)); }

void clearLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
}

// The name of the control inside `holder` that has the keyboard, if one has.
QString focusedNameIn(const QWidget* holder) {
  const QWidget* focused = QApplication::focusWidget();
  return focused && holder->isAncestorOf(focused) ? focused->objectName() : QString();
}

// A part made anew (the line table, the summary) gives the keyboard back to its control
// of the same name: the cashier who reached the VAT rate by Tab is still there after a
// scan changed the figures.
void refocus(const QWidget* holder, const QString& name) {
  if (name.isEmpty()) return;
  if (auto* control = holder->findChild<QWidget*>(name)) control->setFocus(Qt::OtherFocusReason);
}

}  // namespace

SellScreen::SellScreen(RouteContext& ctx, QWidget* parent)
    : QWidget(parent),
      cart_(ctx.read<AddCartViewModel>()),
      api_(ctx.read<pos::ApiLoadViewModel>()),
      advs_(new AdvViewModel(this)) {
  setObjectName(QStringLiteral("sellScreen"));
  const double scale = getFontSizeScale();
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  auto* bar = new AppBar(translate(QStringLiteral("pos")), this);
  bar->setTitleCentered(true);
  bar->setFixedHeight(40);
  bar->setAttribute(Qt::WA_StyledBackground);
  bar->setStyleSheet(QStringLiteral("background: #607D8B; color: white; font-weight: 500; font-size: %1px;")
                         .arg(int(std::round(12 * scale))));
  root->addWidget(bar);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  root->addLayout(body, 1);
  leftMenu_ = new ResizableLeftMenu(50, 100, [this] {
    showLeftMenu_ = false;
    leftMenu_->hide();
    leftDivider_->hide();
  }, this);
  body->addWidget(leftMenu_);
  leftDivider_ = divider(this);
  body->addWidget(leftDivider_);

  auto* saleScroll = new QScrollArea(this);
  saleScroll->setWidgetResizable(true);
  saleScroll->setFrameShape(QFrame::NoFrame);
  // A click on the sale column's empty parts or its buttons goes on up to the screen,
  // which hands the keyboard to the code input (see applySettings); the wheel still scrolls.
  saleScroll->setFocusPolicy(Qt::NoFocus);
  auto* sale = new QWidget(saleScroll);
  auto* column = new QVBoxLayout(sale);
  column->setContentsMargins(8, 8, 8, 8);
  saleScroll->setWidget(sale);
  body->addWidget(saleScroll, 6);
  body->addWidget(divider(this));
  panelHolder_ = new QWidget(this);
  new QVBoxLayout(panelHolder_);
  panelHolder_->layout()->setContentsMargins(0, 0, 0, 0);
  body->addWidget(panelHolder_, 4);

  inputHolder_ = new QVBoxLayout;
  column->addLayout(inputHolder_);
  // The results paint from a model: a letter that matches the whole catalogue makes no
  // widget per row, and the rows below the first page are read as the list scrolls.
  resultsModel_ = new SellSearchModel(this);
  resultList_ = new QListView(sale);
  resultList_->setObjectName(QStringLiteral("searchResultList"));
  resultList_->setModel(resultsModel_);
  resultList_->setItemDelegate(new SellResultDelegate(resultList_));
  resultList_->setUniformItemSizes(true);
  resultList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  resultList_->setSelectionMode(QAbstractItemView::SingleSelection);
  resultList_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  resultList_->setCursor(Qt::PointingHandCursor);
  // A tap leaves the focus in the code input, ready for the next code or scan; the keys
  // reach the list through the input (see eventFilter).
  resultList_->setFocusPolicy(Qt::NoFocus);
  resultList_->hide();
  column->addWidget(resultList_);
  // A tap or Enter on the list hands its row over from the next turn of the event loop:
  // the pick empties the model, which must not happen inside the view's own handler.
  auto pickLater = [this](const QModelIndex& index) {
    if (!index.isValid() || index.row() >= resultsModel_->rowCount()) return;
    QPointer<SellScreen> self(this);
    const ProductModel product = resultsModel_->at(index.row());
    QTimer::singleShot(0, this, [self, product] {
      if (self) self->takeResult(product);
    });
  };
  connect(resultList_, &QListView::activated, this, pickLater);
  if (!resultList_->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, resultList_))
    connect(resultList_, &QListView::clicked, this, pickLater);
  connect(resultsModel_, &SellSearchModel::answered, this, [this] { showResultList(resultsModel_->rowCount() > 0); });
  connect(resultsModel_, &QAbstractItemModel::rowsInserted, this, &SellScreen::updateResultListHeight);
  tableHolder_ = new QWidget(sale);
  new QVBoxLayout(tableHolder_);
  tableHolder_->layout()->setContentsMargins(0, 0, 0, 0);
  column->addWidget(tableHolder_);
  summaryHolder_ = new QWidget(sale);
  new QVBoxLayout(summaryHolder_);
  summaryHolder_->layout()->setContentsMargins(0, 0, 0, 0);
  column->addWidget(summaryHolder_);
  note_ = new QLineEdit(sale);
  note_->setObjectName(QStringLiteral("note"));
  note_->setPlaceholderText(translate(QStringLiteral("note")));
  column->addWidget(note_);

  buttonRow_ = new QWidget(sale);
  buttonRow_->setFixedHeight(45);
  auto* buttons = new QHBoxLayout(buttonRow_);
  buttons->setContentsMargins(0, 0, 0, 0);
  auto makeButton = [&](AppIcon icon, const QString& colour, const QString& label, const char* name) {
    auto* button = new QPushButton(AppIcons::icon(icon, Qt::white), label, buttonRow_);
    button->setObjectName(QString::fromLatin1(name));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Reached by Tab, never taken by a click: after "payment" the next customer's first
    // scan must reach the code input.
    button->setFocusPolicy(Qt::TabFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; font-size: %2px; }"
                                         "QPushButton:disabled { background: #BDBDBD; }")
                              .arg(colour)
                              .arg(int(std::round(12 * scale))));
    buttons->addWidget(button, 1);
    return button;
  };
  customerButton_ = makeButton(AppIcon::Person, QStringLiteral("#1E88E5"), QString(), "customerButton");
  cancelButton_ = makeButton(AppIcon::Cancel, QStringLiteral("#E53935"), translate(QStringLiteral("cancel")), "cancelButton");
  saveButton_ = makeButton(AppIcon::Save, QStringLiteral("#FFB300"), translate(QStringLiteral("save")), "saveButton");
  paymentButton_ = makeButton(AppIcon::Payment, QStringLiteral("#43A047"), translate(QStringLiteral("payment")), "paymentButton");
  connect(customerButton_, &QPushButton::clicked, this, &SellScreen::pickGuest);
  connect(cancelButton_, &QPushButton::clicked, this, [this] {
    cart_->clear();
    clearSale();
  });
  connect(saveButton_, &QPushButton::clicked, this, [this] { store(QStringLiteral("draft")); });
  connect(paymentButton_, &QPushButton::clicked, this, [this] { store(QStringLiteral("paid")); });
  column->addWidget(buttonRow_);
  advHolder_ = new QWidget(sale);
  new QVBoxLayout(advHolder_);
  advHolder_->layout()->setContentsMargins(0, 0, 0, 0);
  column->addWidget(advHolder_);
  column->addStretch(1);

  readArguments(ctx.arguments());
  connect(cart_, &ViewModel::changed, this, &SellScreen::redraw);
  QPointer<SellScreen> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self) self->afterFirstFrame();
  });
  redraw();
}

void SellScreen::readArguments(const QVariantMap& arguments) {
  same_ = arguments.value(QStringLiteral("same")).toBool();
  other_ = arguments.value(QStringLiteral("other")).toBool();
  if (arguments.contains(QStringLiteral("productId"))) productId_ = arguments.value(QStringLiteral("productId")).toLongLong();
  if (arguments.contains(QStringLiteral("variantId"))) variantId_ = arguments.value(QStringLiteral("variantId")).toLongLong();
  if (same_) {
    cartId_ = 0;
    paymentMethod_ = QStringLiteral("cash");
    status_ = QStringLiteral("draft");
  }
  if (other_ && productId_ && variantId_) {
    qDebug().noquote() << "load _createByOther = true";
    QPointer<SellScreen> self(this);
    const qint64 productId = *productId_;
    const qint64 variantId = *variantId_;
    QTimer::singleShot(0, this, [self, productId, variantId] {
      if (self) self->cart_->addProductVariantById(productId, variantId);
    });
  }
  const QVariant rowValue = arguments.value(QStringLiteral("row"));
  if (rowValue.metaType() != QMetaType::fromType<CartModel>()) return;
  const CartModel row = rowValue.value<CartModel>();
  cartId_ = row.id;
  guestId_ = row.guestId;
  status_ = row.status.value_or(QString()).isEmpty() ? QStringLiteral("draft") : *row.status;
  if (!row.paymentMethod.value_or(QString()).isEmpty()) paymentMethod_ = *row.paymentMethod;
  note_->setText(row.note.value_or(QString()));
  if (cartId_) cart_->loadCartById(*cartId_);
  if (guestId_) {
    try {
      if (const auto guest = GuestModel::find(*guestId_)) guestName_ = guest->name;
    } catch (const std::exception&) {
      // A customer that cannot be read leaves the button empty.
    }
  }
}

void SellScreen::afterFirstFrame() {
  loadSettingsCache();
  applySettings();
  if (const auto profile = AuthViewModel().getUser()) {
    bool ok = false;
    const qint64 id = profile->value(QStringLiteral("id")).toLongLong(&ok);
    if (ok) userId_ = id;
  }
  if (Navigator::isMounted(this) || !parentWidget()) api_->checkLogin();
}

void SellScreen::applySettings() {
  bool ok = false;
  taxRate_ = getSettingSync(QStringLiteral("tax_rate")).trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(taxRate_)) taxRate_ = 0;
  posOnline_ = getBoolSetting(QStringLiteral("pos_online"));
  enableTax_ = getBoolSetting(QStringLiteral("enable_tax"));
  enablePaymentMethod_ = getBoolSetting(QStringLiteral("enable_payment_method"));
  enableDeviceAuto_ = getBoolSetting(QStringLiteral("enable_device_auto"));
  enableQuickProduct_ = getBoolSetting(QStringLiteral("enable_quick_product"));
  priceDiscountType_ = getSettingSync(QStringLiteral("price_discount_type"));
  showDiscountColumn_ = getBoolSetting(QStringLiteral("show_discount_column"));
  companyName_ = getSettingSync(QStringLiteral("company_name"));
  showAdvs_ = true;
  settingsRead_ = true;

  // The code input takes its device and quick-product modes when it is made.
  if (codeInput_) {
    // Hidden at once: its scanner reader stops reading while it waits to be deleted.
    codeInput_->hide();
    codeInput_->deleteLater();
  }
  CodeInputField::Settings input;
  input.onChanged = [this](const QString& text) { search(text); };
  input.onSubmitProduct = [this](const QString&, const ProductModel& product) { sellRecognised(product); };
  input.onQuickAdd = [this](const QVariantMap& map) {
    if (enableQuickProduct_) cart_->addQuickProduct(map);
    QPromise<void> done;
    done.start();
    done.finish();
    return done.future();
  };
  input.enableDeviceAuto = enableDeviceAuto_;
  input.enableQuickProduct = enableQuickProduct_;
  codeInput_ = new CodeInputField(std::move(input), this);
  codeInput_->setObjectName(QStringLiteral("codeInput"));
  // A scanner is a keyboard: a tap on a result row, a line's buttons or the screen's
  // empty parts leaves the keys in the code input, and a scan into any other control of
  // the till (the note, the VAT rate, a button) still reaches it.
  codeInput_->readScansIn(this);
  // Up and Down move the highlight through the results while typing goes on; Enter
  // then picks the highlighted row.
  codeInput_->controller()->installEventFilter(this);
  // A highlight belongs to the list it was made in: once the text changes, the rows on
  // screen are an older search's (the new answer comes from a worker), and a scanner's
  // Enter arriving before it must not sell one of them.
  connect(codeInput_->controller(), &QLineEdit::textChanged, resultList_->selectionModel(),
          &QItemSelectionModel::clear);
  inputHolder_->addWidget(codeInput_);

  clearLayout(panelHolder_->layout());
  panelHolder_->layout()->addWidget(new PosActionPanel(posOnline_, companyName_, panelHolder_));
  summaryKey_ = -1;  // the summary takes the settings
  redraw();
}

const QList<ProductModel>& SellScreen::searchResults() const { return resultsModel_->rows(); }

void SellScreen::search(const QString& text) {
  if (text.isEmpty()) {
    resultsModel_->clear();
    showResultList(false);
    return;
  }
  resultsModel_->search(text);  // the answer shows or hides the list (answered)
}

void SellScreen::showResultList(bool show) {
  showResults_ = show;
  resultList_->setVisible(show);
  updateResultListHeight();
}

void SellScreen::updateResultListHeight() {
  // As high as its rows, at most kResultsMaxHeight; the rest scrolls.
  const int rows = resultsModel_->rowCount();
  const int rowHeight = rows > 0 ? resultList_->sizeHintForRow(0) : 0;
  const int frame = 2 * resultList_->frameWidth();
  resultList_->setFixedHeight(qMin(kResultsMaxHeight, rows * rowHeight + frame));
}

bool SellScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !codeInput_ || watched != codeInput_->controller())
    return QWidget::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  const int rows = resultsModel_->rowCount();
  if (!showResults_ || rows == 0) return false;
  const QModelIndex current = resultList_->currentIndex();
  const bool highlighted = current.isValid() && resultList_->selectionModel()->isSelected(current);
  auto highlight = [this](int row) {
    const QModelIndex index = resultsModel_->index(row);
    resultList_->setCurrentIndex(index);
    resultList_->scrollTo(index);
    // Moving past the last row read asks for the next page.
    if (row == resultsModel_->rowCount() - 1 && resultsModel_->canFetchMore({})) resultsModel_->fetchMore({});
  };
  switch (key) {
    case Qt::Key_Down:
      highlight(highlighted ? qMin(current.row() + 1, rows - 1) : 0);
      return true;
    case Qt::Key_Up:
      if (highlighted) highlight(qMax(current.row() - 1, 0));
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Without a highlighted row Enter stays the code input's: a scanner ends its code with it.
      if (!highlighted) return false;
      tapResult(current.row());
      return true;
    default:
      return false;
  }
}

void SellScreen::tapResult(int index) {
  if (index < 0 || index >= resultsModel_->rowCount()) return;
  takeResult(resultsModel_->at(index));
}

void SellScreen::takeResult(const ProductModel& product) {
  QPointer<SellScreen> self(this);
  QTimer::singleShot(0, this, [self, product] {
    if (self) self->chooseVariant(product);
  });
  codeInput_->clear();
  resultsModel_->clear();
  showResultList(false);
}

void SellScreen::sellRecognised(const ProductModel& found) {
  codeInput_->clear();
  resultsModel_->clear();  // also drops the searches the code's keystrokes started
  showResultList(false);
  if (!found.id) return;
  // The code field found the record alone; its variants and their stock are read as a
  // result row's are, so the code sells as a tap on that row does.
  const NotifyBack read = SellSearchModel::productForSale(*found.id);
  if (!read.status) {
    UIHelpers::showSnackBar(this, read);
    return;
  }
  const ProductModel product = read.data.value<ProductModel>();
  // A tap on a row that reads "out of stock" needs no word; a scan does, or the cashier
  // is left wondering whether it was read at all.
  if (product.variants.size() == 1 && stockOf(product.variants.first()) <= 0) {
    UIHelpers::showPlainSnackBar(
        this, product.name + QStringLiteral(": ") + translate(QStringLiteral("out_of_stock")), kNoticeMs);
    return;
  }
  chooseVariant(product);
}

void SellScreen::chooseVariant(const ProductModel& product) {
  if (product.variants.size() == 1) {
    // A single variant without stock adds nothing, silently.
    if (stockOf(product.variants.first()) > 0) addVariant(product, product.variants.first());
    return;
  }
  showVariantPicker(product);
}

void SellScreen::addVariant(const ProductModel& product, const ProductVariantModel& variant) {
  const NotifyBack result = cart_->addProductVariant(product, variant);
  if (!result.status) UIHelpers::showSnackBar(this, result);
}

QDialog* SellScreen::showVariantPicker(const ProductModel& product) {
  auto* picker = new VariantPicker(
      product, [this, product](const ProductVariantModel& variant) { addVariant(product, variant); }, this);
  // Closed, the picker hands the keys back to the code input: the next scan goes there.
  connect(picker, &QDialog::finished, this, [this] {
    if (codeInput_) codeInput_->takeKeyboard();
  });
  picker->open();
  return picker;
}

void SellScreen::redraw() {
  rebuildTable();
  rebuildSummary();
  rebuildAdvs();
  updateButtons();
}

void SellScreen::rebuildTable() {
  const QString focused = focusedNameIn(tableHolder_);
  clearLayout(tableHolder_->layout());
  if (cart_->items.isEmpty()) return;
  auto* table = new CartTableView(
      showDiscountColumn_, priceDiscountType_, cart_->items,
      [this](const CartItemModel& line) { cart_->removeCartItem(line); },
      [this](const CartItemModel& line, int quantity) { cart_->updateCartItemQuantity(line, quantity); }, tableHolder_);
  // As after the variant picker: the next scan goes to the code input.
  connect(table, &CartTableView::lineDialogClosed, this, [this] {
    if (codeInput_) codeInput_->takeKeyboard();
  });
  tableHolder_->layout()->addWidget(table);
  refocus(table, focused);
}

void SellScreen::rebuildSummary() {
  qint64 key = cart_->items.size();
  for (const CartItemModel& line : cart_->items) key += line.quantity;
  if (summary_ && key == summaryKey_) {
    summary_->setInputs(cart_->items, taxRate_);
    return;
  }
  summaryKey_ = key;
  const QString focused = focusedNameIn(summaryHolder_);
  clearLayout(summaryHolder_->layout());
  CartSummaryView::Handlers handlers;
  handlers.onVatChanged = [this](double rate) { taxRate_ = rate; };
  handlers.onPaymentMethodChanged = [this](const QString& method) { paymentMethod_ = method; };
  handlers.onSummaryChanged = [this](const Json& figures) { onSummary(figures); };
  summary_ = new CartSummaryView(enableTax_, enablePaymentMethod_, cart_->items, taxRate_, paymentMethod_, handlers,
                                 summaryHolder_);
  summaryHolder_->layout()->addWidget(summary_);
  refocus(summary_, focused);
}

void SellScreen::onSummary(const Json& figures) {
  total_ = JsonUtil::number(figures, "subtotal");
  totalCost_ = JsonUtil::number(figures, "totalCost");
  vatAmount_ = JsonUtil::number(figures, "vatAmount");
  finalTotal_ = JsonUtil::number(figures, "total");
  if (total_ > 0 && showAdvs_) {
    showAdvs_ = false;
    rebuildAdvs();
  }
}

void SellScreen::rebuildAdvs() {
  clearLayout(advHolder_->layout());
  if (!showAdvs_) return;
  // Read again at every build: the community screens may have stored new ones meanwhile.
  QList<AdvStrip::Ad> ads;
  for (const AdvModel& adv : advs_->advsFor(QStringLiteral("POS")))
    ads << AdvStrip::Ad{adv.description.value_or(QString()), adv.image.value_or(QString()), adv.url.value_or(QString())};
  advHolder_->layout()->addWidget(new AdvStrip(ads, advHolder_));
}

void SellScreen::updateButtons() {
  buttonRow_->setVisible(status_ != QStringLiteral("paid") || same_);
  customerButton_->setText(guestName_);
  for (QPushButton* button : {customerButton_, cancelButton_, saveButton_, paymentButton_}) button->setEnabled(!busy_);
}

void SellScreen::chooseGuest(const std::optional<qint64>& id, const std::optional<qint64>& idBackEnd,
                             const QString& shortName, const QString& name) {
  guestId_ = id.value_or(0);
  guestIdBackEnd_ = idBackEnd.value_or(0);
  if (!shortName.trimmed().isEmpty()) guestName_ = shortName;
  else if (!name.trimmed().isEmpty()) guestName_ = name;
  else guestName_ = QStringLiteral("Guest");
  updateButtons();
}

void SellScreen::pickGuest() {
  GuestFormSearch::showInSheet(this).then(this, [this](std::optional<GuestModel> guest) {
    // The sheet's search field had the keys; the next scan goes to the code input.
    if (codeInput_) codeInput_->takeKeyboard();
    if (!guest) return;
    chooseGuest(guest->id, guest->idBackEnd, guest->nameSort.value_or(QString()), guest->name);
  });
}

void SellScreen::clearSale() {
  cartId_.reset();
  guestId_ = 0;
  guestIdBackEnd_.reset();  // else the next sale would carry this customer's server id
  guestName_.clear();
  updateButtons();
}

void SellScreen::store(const QString& status) {
  if (busy_) return;
  busy_ = true;
  updateButtons();
  // The summary reports a frame late: the amounts come from the lines as they are now.
  const CartFigures figures = CartFigures::compute(cart_->items, taxRate_, enableTax_);
  total_ = figures.subtotal;
  totalCost_ = figures.totalCost;
  vatAmount_ = figures.vatAmount;
  finalTotal_ = figures.total;
  SaveCartRequest request;
  request.copy = same_;
  request.cartId = cartId_;
  request.lines = cart_->items;
  request.paymentMethod = paymentMethod_;
  request.status = status;
  request.total = total_;
  request.totalCost = totalCost_;
  request.vatPercent = taxRate_;
  request.vatAmount = vatAmount_;
  request.finalTotal = finalTotal_;
  request.guestId = guestId_;
  request.guestName = guestName_;
  request.guestIdBackEnd = guestIdBackEnd_;
  request.userId = userId_;
  request.note = note_->text().trimmed();
  const NotifyBack result = cart_->saveCart(request);
  UIHelpers::showSnackBar(this, result);
  busy_ = false;
  if (!result.status) {
    updateButtons();
    return;
  }
  const bool paid = status == QStringLiteral("paid");
  cart_->clear();
  clearSale();
  if (paid) note_->clear();
  if (!paid || !enableTax_) return;
  const QVariant savedId = result.data;
  UIHelpers::showConfirmDialog(this, QStringLiteral("Đơn hàng sẽ được gửi đến cơ quan thuế sau khi xác nhận."),
                               QStringLiteral("Xuất Hóa Đơn VAT Không ?"))
      .then(this, [this, savedId](bool yes) {
        if (!yes || !savedId.isValid() || savedId.isNull()) return;
        if (Navigator* navigator = Navigator::of(this))
          navigator->pushNamed(QStringLiteral("/pos-cart"),
                               {{QStringLiteral("cartId"), savedId}, {QStringLiteral("sentInvoice"), true}});
      });
}
