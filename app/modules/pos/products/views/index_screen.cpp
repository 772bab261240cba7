/*
 * Lists products as expandable cards, with search, paging, multi-select and per-product actions. A
 * ListSearchBar feeds keywords to vm_->loadDatas, and each changed signal from the view model
 * updates the PagedCardList through sync. The list builds cards from vm_->products on demand and
 * shares selection_ with the menu actions. Card buttons open other routes through openForResult,
 * which shows any returned NotifyBack and can reload page one. Deleting goes through a
 * confirmation, then the view model's delete, then clears the selection and reloads after a
 * success.
 */
#include "modules/pos/products/views/index_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
#include "modules/pos/widgets/list_row_parts.h"
#include "modules/pos/widgets/paged_card_list.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace products {
namespace {

const QColor kBlue(0x21, 0x96, 0xf3);
const QColor kRed(0xf4, 0x43, 0x36);
const QColor kDark(0x42, 0x42, 0x42);
const QColor kGrey(0x75, 0x75, 0x75);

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

  searchBar_ = new ListSearchBar(QStringLiteral("input_name_or_sku"), QStringLiteral("create_quick_product"), this);
  search_ = searchBar_->field();
  // Quick-create opens the product form without a productId; a successful save reloads the first
  // page.
  connect(searchBar_->addButton(), &QToolButton::clicked, this,
          [this] { openForResult(QStringLiteral("/pos-product-add"), {}, true); });
  connect(searchBar_->searchButton(), &QToolButton::clicked, this, [this] {
    // The clear button drops any pending search of the bar, so that search cannot follow and
    // override this load with no keyword.
    searchBar_->cancelPending();
    search_->clear();
    vm_->loadDatas(QString());
  });
  connect(searchBar_, &ListSearchBar::searched, this, [this](const QString& text) { vm_->loadDatas(text); });
  column->addWidget(searchBar_);

  list_ = new PagedCardList(this);
  list_->setObjectName(QStringLiteral("productScrollArea"));
  // More is requested only while the view model reports hasMore and no load is running, so
  // reaching the end during a load does not start a second one.
  list_->canLoadMore = [this] { return vm_->hasMore && !vm_->isLoading(); };
  list_->onLoadMore = [this] { vm_->loadMore(); };
  // Cards are keyed by the local id; a product without one uses 0.
  list_->setRows(vm_->products, [](const ProductModel& p) { return p.id.value_or(0); }, [this](int i) { return buildCard(i); });
  // Selecting row i records both its local id and its backend id; deleteSelected later passes both
  // lists to the view model.
  list_->setSelection(&selection_, [this](int i) {
    const ProductModel& p = vm_->products.at(i);
    return ListSelection::Ids{p.id, p.idBackend};
  });
  column->addWidget(list_, 1);
  connect(vm_, &ViewModel::changed, this, [this] { list_->sync(vm_->page, vm_->isLoading(), vm_->hasMore); });

  // The route arguments are read once; the load runs as its own task.
  std::optional<QString> keyword;
  const QVariant given = ctx.argument(QStringLiteral("keyword"));
  // Only a string keyword is used; any other type leaves keyword empty, and the first load then
  // runs without a keyword.
  if (given.typeId() == QMetaType::QString) {
    keyword = given.toString();
    search_->setText(*keyword);
  }
  // The settings first: they decide how a card looks, so the first page is built once. The
  // page is read in a turn of its own, after the empty screen has been drawn.
  QTimer::singleShot(0, this, [this, keyword] {
    initSettings();
    QTimer::singleShot(0, this, [this, keyword] { vm_->loadDatas(keyword); });
  });
}

void IndexScreen::initSettings() {
  loadSettingsCache();
  isOnline_ = getBoolSetting(QStringLiteral("is_online"));
  enableVariantOrder_ = getBoolSetting(QStringLiteral("enable_variant_order"));
  menu_->setOnline(isOnline_);
  // Cards that are already built are rebuilt, so they follow the just-read online and
  // variant-order settings.
  list_->rebuild();
}

void IndexScreen::reloadFirstPage() {
  // rebuildAfterLoad is set before the load, so the list is rebuilt from the fresh first page.
  list_->rebuildAfterLoad();
  vm_->loadDatas();
}

const QList<ExpandableCard*>& IndexScreen::cards() const { return list_->cards(); }

ExpandableCard* IndexScreen::buildCard(int index) {
  const ProductModel& product = vm_->products[index];
  const qint64 id = product.id.value_or(0);

  auto* head = new QWidget;
  auto* headRow = new QHBoxLayout(head);
  headRow->setContentsMargins(0, 0, 0, 0);
  headRow->setSpacing(6);
  // The leading mark appears only in selection mode; tapping it toggles the row through list_.
  if (selection_.isSelectionMode)
    headRow->addWidget(ListRowParts::leadingMark(true, selection_.isSelected(product.id), id, head, [this, index] { toggleSelection(index); }));
  auto* name = new ElidedLabel(product.name + QStringLiteral("  "), head);
  name->setObjectName(QStringLiteral("productNameLabel"));
  QFont bold = name->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.1);
  name->setFont(bold);
  headRow->addWidget(name, 1);
  // A product counts as synced only when synced equals 1; a missing value counts as 0.
  if (isOnline_) headRow->addWidget(new CloudIcon(product.synced.value_or(0) == 1, head));

  // Built when the card first opens: a page of closed cards costs only their head lines.
  auto makeBody = [this, product, id]() -> QWidget* {
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 4, 0, 0);
    bodyColumn->setSpacing(4);
    const QString unitName = product.unitName.value_or(QString());
    if (!product.variants.isEmpty()) {
      bodyColumn->addWidget(ListRowParts::divider(body));
      for (const ProductVariantModel& variant : product.variants) {
        auto* line = new QWidget(body);
        line->setObjectName(QStringLiteral("variantLine"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 2, 0, 2);
        // Plain labels: a rich-text label builds a text document of its own, and a page
        // of products has dozens of variant lines.
        row->setSpacing(0);
        row->addWidget(new QLabel(variant.name.value_or(QStringLiteral("Variant")) + QStringLiteral("  "), line));
        auto* priceIn = new QLabel(formatMoney(variant.priceIn) + QStringLiteral(", "), line);
        ListRowParts::setTextColor(priceIn, kGrey);
        row->addWidget(priceIn);
        auto* price = new QLabel(formatMoney(variant.price), line);
        ListRowParts::setTextColor(price, QColor(0x21, 0x21, 0x21));
        QFont medium = price->font();
        medium.setWeight(QFont::Medium);
        price->setFont(medium);
        row->addWidget(price);
        row->addStretch(1);
        // For example, a stock of 12 with unit "kg" reads "12 kg"; a missing stock shows 0 and a
        // missing unit leaves only the number.
        auto* stock = new QPushButton(QStringLiteral("%1 %2").arg(variant.stockQuantity.value_or(0)).arg(unitName), line);
        stock->setObjectName(QStringLiteral("stockButton"));
        ListRowParts::makeLinkButton(stock, kBlue);
        connect(stock, &QPushButton::clicked, this, [this, id] {
          // The stock screen opens in edit mode for this product, and a successful result reloads
          // the list.
          openForResult(QStringLiteral("/pos-stock-add"), {{QStringLiteral("productId"), id}, {QStringLiteral("edit"), true}}, true);
        });
        row->addWidget(stock);
        bodyColumn->addWidget(line);
      }
    }
    bodyColumn->addWidget(ListRowParts::divider(body));
    auto* footer = new QHBoxLayout;
    // Without createdAt, the text ends after "create: ".
    auto* created = new QLabel(QStringLiteral("🕒 ") + translate(QStringLiteral("create")) + QStringLiteral(": ") +
                                   (product.createdAt ? formatDate(*product.createdAt) : QString()),
                               body);
    created->setObjectName(QStringLiteral("createdLabel"));
    ListRowParts::setCaption(created);
    footer->addWidget(created, 1);
    auto* print = ListRowParts::iconButton(AppIcon::Printer, kDark, QStringLiteral("print"), "printButton", body);
    connect(print, &QToolButton::clicked, this, [this, id] {
      // Label printing answers nothing the list needs.
      Navigator::of(this)->pushNamed(QStringLiteral("/pos-print-lable-add"),
                                     {{QStringLiteral("productId"), id}, {QStringLiteral("type"), QStringLiteral("product_label")}});
    });
    footer->addWidget(print);
    // The cart button appears only when variant orders are enabled; its screen answers true, so no
    // reload follows (reloadOnSuccess is false).
    if (enableVariantOrder_) {
      auto* cart = ListRowParts::iconButton(AppIcon::Cart, kRed, QStringLiteral("variant_order"), "variantOrderButton", body);
      connect(cart, &QToolButton::clicked, this, [this, id] {
        openForResult(QStringLiteral("/pos-product-add-variant-order"),
                      {{QStringLiteral("productId"), id}, {QStringLiteral("model"), QStringLiteral("VarinatOrder")}}, false);
      });
      footer->addWidget(cart);
    }
    auto* edit = ListRowParts::iconButton(AppIcon::Edit, kDark, QStringLiteral("edit_product"), "editButton", body);
    connect(edit, &QToolButton::clicked, this, [this, id] {
      openForResult(QStringLiteral("/pos-product-add"), {{QStringLiteral("productId"), id}, {QStringLiteral("model"), QStringLiteral("Product")}},
                    true);
    });
    footer->addWidget(edit);
    bodyColumn->addLayout(footer);
    return body;
  };
  auto* card = new ExpandableCard(head, makeBody);
  // Each card carries its product id as the "productId" property.
  card->setProperty("productId", id);
  return card;
}

void IndexScreen::toggleSelection(int index) { list_->toggle(index); }

void IndexScreen::openForResult(const QString& route, const QVariantMap& arguments, bool reloadOnSuccess) {
  // The continuation is bound to this screen through then(this, ...).
  Navigator::of(this)->pushNamed(route, arguments).then(this, [this, reloadOnSuccess](const QVariant& result) {
    // The order-price screen answers true (no NotifyBack): nothing to show.
    const auto back = notifyBackOf(result);
    // Any result that is not a NotifyBack, such as a plain true or an empty result, is ignored.
    if (!back) return;
    UIHelpers::showSnackBar(this, *back);
    // A failed NotifyBack still shows its message but leaves the list unchanged.
    if (back->status && reloadOnSuccess) reloadFirstPage();
  });
}

void IndexScreen::handleMenuAction(BillAction action) {
  switch (action) {
    case BillAction::select:
      return list_->startSelecting();
    case BillAction::selectAll:
      return list_->selectAll();
    case BillAction::deleteSelected:
      // With nothing selected, Delete does nothing and no confirmation is shown.
      if (selection_.selectedIds.isEmpty()) return;
      // The deletion starts on a later turn, after the menu handler has returned.
      QTimer::singleShot(0, this, &IndexScreen::deleteSelected);
      return;
    case BillAction::category:
      QTimer::singleShot(0, this, [this] { Navigator::of(this)->pushNamed(QStringLiteral("/pos-category")); });
      return;
    case BillAction::unit:
      // The unit list opens only while this screen is still in the navigator.
      if (Navigator::isMounted(this)) Navigator::of(this)->pushNamed(QStringLiteral("/pos-unit"));
      return;
    case BillAction::dowloadToApp:
    case BillAction::uploadToServe:
      // Shown online; the full exchange lives in the POS hub.
      return;
  }
}

void IndexScreen::deleteSelected() {
  // The confirmation receives the number of selected products.
  ListRowParts::confirmDelete(this, selection_.selectedIds.size()).then(this, [this](bool agreed) {
    if (!agreed) return;
    // The online flag goes with both local and backend ids, so the view model can also remove
    // products that exist on the server.
    vm_->deleteMultiple(isOnline_, selection_.ids(), selection_.backendIds()).then(this, [this](NotifyBack result) {
      UIHelpers::showSnackBar(this, result);
      // The selection is cleared whether or not the delete succeeded; only a success reloads the
      // list.
      list_->clearSelection();
      if (result.status) reloadFirstPage();
    });
  });
}

}  // namespace products
