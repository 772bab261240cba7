#include "modules/pos/products/views/index_screen.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/format_helpers.h"
#include "config/settings_cache.h"
#include "config/translations.h"
#include "modules/pos/products/viewmodels/list_product_view_model.h"
#include "modules/pos/widgets/bill_action_menu.h"
#include "modules/pos/widgets/cloud_icon.h"
#include "modules/pos/widgets/expandable_card.h"
#include "modules/pos/widgets/list_parts.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/busy_indicator.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace products {
namespace {

const QColor kBlue(0x21, 0x96, 0xf3);
const QColor kRed(0xf4, 0x43, 0x36);
const QColor kGrey(0x75, 0x75, 0x75);

// A one-line label that ends with "…" when its text does not fit.
class ElidedLabel : public QLabel {
 public:
  explicit ElidedLabel(QString text, QWidget* parent = nullptr) : QLabel(parent), full_(std::move(text)) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setToolTip(full_);
    QLabel::setText(full_);
  }
  QString fullText() const { return full_; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    QLabel::setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
  }

 private:
  QString full_;
};

QToolButton* iconButton(AppIcon icon, const QColor& color, const QString& tooltipKey, const char* name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setIcon(AppIcons::icon(icon, color));
  button->setIconSize(QSize(22, 22));
  button->setToolTip(translate(tooltipKey));
  button->setAutoRaise(true);
  return button;
}

QFrame* divider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
  return line;
}

}  // namespace

IndexScreen::IndexScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent), vm_(ctx.read<ListProductViewModel>()) {
  setObjectName(QStringLiteral("productIndexScreen"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  appBar_ = new AppBar(translate(QStringLiteral("product")), this);
  appBar_->setTitleCentered(true);
  menu_ = BillActionMenu::create<BillAction>(
      {{BillAction::select, QStringLiteral("select"), AppIcon::CheckBox},
       {BillAction::selectAll, QStringLiteral("select_all"), AppIcon::SelectAll},
       {BillAction::deleteSelected, QStringLiteral("delete_selected"), AppIcon::Delete, kRed, true},
       {BillAction::category, QStringLiteral("category"), AppIcon::Category, kBlue, true},
       {BillAction::unit, QStringLiteral("unit"), AppIcon::Ruler, kBlue, true},
       {BillAction::dowloadToApp, QStringLiteral("dowload"), AppIcon::Download, {}, false, true},
       {BillAction::uploadToServe, QStringLiteral("upload_to_serve"), AppIcon::Upload, {}, false, true}},
      [this](BillAction action) { handleMenuAction(action); }, appBar_);
  appBar_->addAction(menu_);
  column->addWidget(appBar_);

  auto* searchBox = new QWidget(this);
  auto* searchColumn = new QVBoxLayout(searchBox);
  searchColumn->setContentsMargins(12, 10, 12, 6);
  searchColumn->setSpacing(2);
  auto* searchLabel = new QLabel(translate(QStringLiteral("input_name_or_sku")), searchBox);
  searchLabel->setStyleSheet(QStringLiteral("color: #616161; font-size: 12px;"));
  searchColumn->addWidget(searchLabel);
  auto* searchRow = new QHBoxLayout;
  auto* add = iconButton(AppIcon::AddCircle, kBlue, QStringLiteral("create_quick_product"), "addButton", searchBox);
  connect(add, &QToolButton::clicked, this, [this] { openForResult(QStringLiteral("/pos-product-add"), {}, true); });
  searchRow->addWidget(add);
  search_ = new QLineEdit(searchBox);
  search_->setObjectName(QStringLiteral("searchLineEdit"));
  search_->setPlaceholderText(translate(QStringLiteral("input_keywork_search")));
  search_->setMinimumHeight(36);
  searchRow->addWidget(search_, 1);
  auto* searchButton = iconButton(AppIcon::Search, QColor(0x42, 0x42, 0x42), QStringLiteral("search"), "searchButton", searchBox);
  connect(searchButton, &QToolButton::clicked, this, [this] {
    search_->clear();
    vm_->loadDatas(QString());
  });
  searchRow->addWidget(searchButton);
  searchColumn->addLayout(searchRow);
  column->addWidget(searchBox);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("productScrollArea"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  listBox_ = new QWidget(scroll_);
  list_ = new QVBoxLayout(listBox_);
  list_->setContentsMargins(12, 4, 12, 12);
  list_->setSpacing(8);
  pagingEntry_ = new QWidget(listBox_);
  pagingEntry_->setObjectName(QStringLiteral("pagingEntry"));
  auto* pagingRow = new QHBoxLayout(pagingEntry_);
  pagingRow->addStretch();
  pagingRow->addWidget(new BusyIndicator(24, 2.5, kBlue, pagingEntry_));
  pagingRow->addStretch();
  list_->addWidget(pagingEntry_);
  list_->addStretch();
  scroll_->setWidget(listBox_);
  column->addWidget(scroll_, 1);
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &IndexScreen::maybeLoadMore);

  // Every change of the text searches at once; the search button lists everything.
  connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) { vm_->loadDatas(text); });
  connect(vm_, &ViewModel::changed, this, &IndexScreen::sync);

  // The route arguments are read once; the load runs as its own task.
  std::optional<QString> keyword;
  const QVariant given = ctx.argument(QStringLiteral("keyword"));
  if (given.typeId() == QMetaType::QString) {
    keyword = given.toString();
    search_->setText(*keyword);
  }
  QTimer::singleShot(0, this, [this, keyword] { vm_->loadDatas(keyword); });
  QTimer::singleShot(0, this, &IndexScreen::initSettings);
  updatePagingEntry();
}

void IndexScreen::initSettings() {
  loadSettingsCache();
  isOnline_ = getBoolSetting(QStringLiteral("is_online"));
  enableVariantOrder_ = getBoolSetting(QStringLiteral("enable_variant_order"));
  menu_->setOnline(isOnline_);
  rebuild();
}

void IndexScreen::reloadFirstPage() {
  forceRebuild_ = true;
  vm_->loadDatas();
}

void IndexScreen::sync() {
  QList<qint64> ids;
  ids.reserve(vm_->products.size());
  for (const ProductModel& product : vm_->products) ids << product.id.value_or(0);
  const bool appended = vm_->page > 1 && ids.size() > shownIds_.size() && ids.mid(0, shownIds_.size()) == shownIds_;
  if (forceRebuild_ && !vm_->isLoading()) {
    forceRebuild_ = false;
    rebuild();
  } else if (appended) {
    appendCards(int(shownIds_.size()));
  } else if (ids != shownIds_) {
    rebuild();
  }
  updatePagingEntry();
}

void IndexScreen::rebuild() {
  for (ExpandableCard* card : cards_) delete card;
  cards_.clear();
  shownIds_.clear();
  shownSelectionMode_ = selection_.isSelectionMode;
  appendCards(0);
}

void IndexScreen::appendCards(int from) {
  for (int i = from; i < vm_->products.size(); ++i) {
    ExpandableCard* card = buildCard(i);
    list_->insertWidget(list_->indexOf(pagingEntry_), card);
    card->show();  // at once, not after the event loop: the paging entry measures the list
    cards_ << card;
    shownIds_ << vm_->products[i].id.value_or(0);
  }
  updatePagingEntry();
}

ExpandableCard* IndexScreen::buildCard(int index) {
  const ProductModel& product = vm_->products[index];
  const qint64 id = product.id.value_or(0);

  auto* head = new QWidget;
  auto* headRow = new QHBoxLayout(head);
  headRow->setContentsMargins(0, 0, 0, 0);
  headRow->setSpacing(6);
  if (selection_.isSelectionMode) {
    auto* check = new QCheckBox(head);
    check->setObjectName(QStringLiteral("selectCheckBox"));
    check->setChecked(selection_.isSelected(product.id));
    connect(check, &QCheckBox::clicked, this, [this, id] {
      for (int i = 0; i < vm_->products.size(); ++i)
        if (vm_->products[i].id.value_or(0) == id) return toggleSelection(i);
    });
    headRow->addWidget(check);
  }
  auto* name = new ElidedLabel(product.name + QStringLiteral("  "), head);
  name->setObjectName(QStringLiteral("productNameLabel"));
  QFont bold = name->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.1);
  name->setFont(bold);
  headRow->addWidget(name, 1);
  if (isOnline_) headRow->addWidget(new CloudIcon(product.synced.value_or(0) == 1, head));

  auto* body = new QWidget;
  auto* bodyColumn = new QVBoxLayout(body);
  bodyColumn->setContentsMargins(0, 4, 0, 0);
  bodyColumn->setSpacing(4);
  const QString unitName = product.unitName.value_or(QString());
  if (!product.variants.isEmpty()) {
    bodyColumn->addWidget(divider(body));
    for (const ProductVariantModel& variant : product.variants) {
      auto* line = new QWidget(body);
      line->setObjectName(QStringLiteral("variantLine"));
      auto* row = new QHBoxLayout(line);
      row->setContentsMargins(0, 2, 0, 2);
      auto* text = new QLabel(line);
      text->setTextFormat(Qt::RichText);
      text->setText(QStringLiteral("%1&nbsp;&nbsp;<span style='color:#757575'>%2, </span>"
                                   "<span style='color:#212121; font-weight:500'>%3</span>")
                        .arg(variant.name.value_or(QStringLiteral("Variant")).toHtmlEscaped(), formatMoney(variant.priceIn).toHtmlEscaped(),
                             formatMoney(variant.price).toHtmlEscaped()));
      row->addWidget(text, 1);
      auto* stock = new QPushButton(QStringLiteral("%1 %2").arg(variant.stockQuantity.value_or(0)).arg(unitName), line);
      stock->setObjectName(QStringLiteral("stockButton"));
      stock->setFlat(true);
      stock->setCursor(Qt::PointingHandCursor);
      stock->setStyleSheet(QStringLiteral("QPushButton { color: #2196f3; border: none; padding: 2px 4px; }"));
      connect(stock, &QPushButton::clicked, this, [this, id] {
        openForResult(QStringLiteral("/pos-stock-add"), {{QStringLiteral("productId"), id}, {QStringLiteral("edit"), true}}, true);
      });
      row->addWidget(stock);
      bodyColumn->addWidget(line);
    }
  }
  bodyColumn->addWidget(divider(body));
  auto* footer = new QHBoxLayout;
  auto* created = new QLabel(QStringLiteral("🕒 ") + translate(QStringLiteral("create")) + QStringLiteral(": ") +
                                 (product.createdAt ? formatDate(*product.createdAt) : QString()),
                             body);
  created->setObjectName(QStringLiteral("createdLabel"));
  created->setStyleSheet(QStringLiteral("color: #757575; font-size: 12px;"));
  footer->addWidget(created, 1);
  auto* print = iconButton(AppIcon::Printer, QColor(0x42, 0x42, 0x42), QStringLiteral("print"), "printButton", body);
  connect(print, &QToolButton::clicked, this, [this, id] {
    // Label printing answers nothing the list needs.
    Navigator::of(this)->pushNamed(QStringLiteral("/pos-print-lable-add"),
                                   {{QStringLiteral("productId"), id}, {QStringLiteral("type"), QStringLiteral("product_label")}});
  });
  footer->addWidget(print);
  if (enableVariantOrder_) {
    auto* cart = iconButton(AppIcon::Cart, kRed, QStringLiteral("variant_order"), "variantOrderButton", body);
    connect(cart, &QToolButton::clicked, this, [this, id] {
      openForResult(QStringLiteral("/pos-product-add-variant-order"),
                    {{QStringLiteral("productId"), id}, {QStringLiteral("model"), QStringLiteral("VarinatOrder")}}, false);
    });
    footer->addWidget(cart);
  }
  auto* edit = iconButton(AppIcon::Edit, QColor(0x42, 0x42, 0x42), QStringLiteral("edit_product"), "editButton", body);
  connect(edit, &QToolButton::clicked, this, [this, id] {
    openForResult(QStringLiteral("/pos-product-add"), {{QStringLiteral("productId"), id}, {QStringLiteral("model"), QStringLiteral("Product")}},
                  true);
  });
  footer->addWidget(edit);
  bodyColumn->addLayout(footer);

  auto* card = new ExpandableCard(head, body, listBox_);
  card->setProperty("productId", id);
  card->setSelected(selection_.isSelected(product.id));
  card->setExpanded(product.isExpanded, false);
  ListParts::connectCard(this, card, cards_, vm_->products, [this] { return selection_.isSelectionMode; },
                         [this](int i) { toggleSelection(i); });
  return card;
}

void IndexScreen::toggleSelection(int index) {
  const ProductModel& product = vm_->products.at(index);
  selection_.toggle(product.id, product.idBackend);
  refreshSelection();
}

void IndexScreen::refreshSelection() {
  // Check boxes come and go with selection mode: the cards are built anew then.
  if (selection_.isSelectionMode != shownSelectionMode_) return rebuild();
  ListParts::markSelected(cards_, [this](int i) { return i < vm_->products.size() && selection_.isSelected(vm_->products[i].id); });
}

void IndexScreen::updatePagingEntry() {
  // While a load runs the entry shows nothing; otherwise it asks for the next page.
  pagingEntry_->setVisible(vm_->hasMore);
  for (QWidget* child : pagingEntry_->findChildren<QWidget*>()) child->setVisible(!vm_->isLoading());
  if (vm_->hasMore && !vm_->isLoading()) maybeLoadMore();
}

void IndexScreen::maybeLoadMore() {
  if (loadMoreQueued_) return;
  loadMoreQueued_ = true;
  // At most once per frame, and only once the entry is laid out in (or near) view.
  QTimer::singleShot(0, this, [this] {
    loadMoreQueued_ = false;
    if (!vm_->hasMore || vm_->isLoading() || pagingEntry_->isHidden()) return;
    // The list's own height (the scroll area may not have resized it yet) tells where
    // the entry at its end stands.
    const int entryTop = listBox_->sizeHint().height() - pagingEntry_->sizeHint().height() - list_->contentsMargins().bottom();
    const int viewBottom = scroll_->verticalScrollBar()->value() + scroll_->viewport()->height();
    if (isVisible() && entryTop > viewBottom + 200) return;
    vm_->loadMore();
  });
}

void IndexScreen::openForResult(const QString& route, const QVariantMap& arguments, bool reloadOnSuccess) {
  Navigator::of(this)->pushNamed(route, arguments).then(this, [this, reloadOnSuccess](const QVariant& result) {
    // The order-price screen answers true (no NotifyBack): nothing to show.
    const auto back = notifyBackOf(result);
    if (!back) return;
    UIHelpers::showSnackBar(this, *back);
    if (back->status && reloadOnSuccess) reloadFirstPage();
  });
}

void IndexScreen::handleMenuAction(BillAction action) {
  switch (action) {
    case BillAction::select:
      selection_.startSelecting();
      refreshSelection();
      return;
    case BillAction::selectAll:
      selection_.selectAll(vm_->products, [](const ProductModel& p) { return ListSelection::Ids{p.id, p.idBackend}; });
      refreshSelection();
      return;
    case BillAction::deleteSelected:
      if (selection_.selectedIds.isEmpty()) return;
      QTimer::singleShot(0, this, &IndexScreen::deleteSelected);
      return;
    case BillAction::category:
      QTimer::singleShot(0, this, [this] { Navigator::of(this)->pushNamed(QStringLiteral("/pos-category")); });
      return;
    case BillAction::unit:
      if (Navigator::isMounted(this)) Navigator::of(this)->pushNamed(QStringLiteral("/pos-unit"));
      return;
    case BillAction::dowloadToApp:
    case BillAction::uploadToServe:
      // Shown online; the full exchange lives in the POS hub.
      return;
  }
}

void IndexScreen::deleteSelected() {
  const QString content = translate(QStringLiteral("delete")) + QStringLiteral(" %1 ").arg(selection_.selectedIds.size()) +
                          translate(QStringLiteral("items")) + QStringLiteral("?");
  UIHelpers::showConfirmDialog(this, content, QStringLiteral("delete_confirmation_text"), QStringLiteral("cancel"),
                               QStringLiteral("agree"))
      .then(this, [this](bool agreed) {
        if (!agreed) return;
        vm_->deleteMultiple(isOnline_, selection_.ids(), selection_.backendIds()).then(this, [this](NotifyBack result) {
          UIHelpers::showSnackBar(this, result);
          selection_.clear();
          refreshSelection();
          if (result.status) reloadFirstPage();
        });
      });
}

}  // namespace products
