/*
 * Shows one parsed XML invoice read-only before it is saved: header rows built from the invoice's
 * JSON map, the goods as cards, then the tax and total rows and a save button. The back button
 * pops the navigator with no result and save pops it with true, leaving the saving to whoever
 * pushed the page. Goods appear in pages of kItemPage: the first page one turn after the first
 * show, each further one when the spinner at the end of the goods is painted, that is scrolled
 * into view, and the spinner is removed after the last page. items_ points at the array inside the
 * map returned by invoice_.map().
 */
#include "modules/pos/bills/views/xml_preview_page.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/format_helpers.h"
#include "ui/app_icons.h"
#include "ui/busy_indicator.h"
#include "ui/navigator.h"

namespace bills {
namespace {

// A number held in the map, or written as text; 0 when it is neither.
double numberOf(const Json& map, const char* key) {
  if (!map.is_object() || !map.contains(key)) return 0;
  const Json& value = map[key];
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return toDouble(QString::fromStdString(value.get<std::string>()));
  return 0;
}

const Json& partOf(const Json& invoice, const char* key) {
  // One static empty object stands for a missing or non-object part, so the caller can keep a
  // reference; textOf on it gives empty texts, and an invoice without "buyer" shows its buyer row
  // as " - ".
  static const Json empty = Json::object();
  return invoice.contains(key) && invoice[key].is_object() ? invoice[key] : empty;
}

// A row or goods card: it paints its own rounded frame. A style sheet would give every
// label of thousands of cards a style of its own to resolve, at construction already.
class PreviewBox : public QFrame {
 public:
  PreviewBox(const QColor& border, const QColor& fill, QWidget* parent) : QFrame(parent), border_(border), fill_(fill) {}

 protected:
  // The frame is drawn half a pixel inside the widget so the 1 px antialiased pen lands on pixel
  // centres and stays sharp; an invalid fill colour leaves the inside unpainted.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(border_, 1));
    p.setBrush(fill_.isValid() ? QBrush(fill_) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  }

 private:
  QColor border_;
  QColor fill_;
};

QFont boldFont(const QWidget* widget) {
  QFont font = widget->font();
  font.setBold(true);
  return font;
}

QWidget* row(const QString& label, const QString& value, QWidget* parent) {
  // QColor() is invalid, so rows are outlined only, while goods cards get a white fill.
  auto* box = new PreviewBox(QColor(0xcf, 0xd8, 0xdc), QColor(), parent);
  box->setObjectName(QStringLiteral("previewRow"));
  auto* line = new QHBoxLayout(box);
  line->setContentsMargins(10, 8, 10, 8);
  auto* name = new QLabel(label, box);
  // A fixed label width keeps the values of all rows lined up in one column.
  name->setFixedWidth(120);
  name->setFont(boldFont(name));
  name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* text = new QLabel(value, box);
  text->setObjectName(QStringLiteral("previewValue"));
  text->setWordWrap(true);
  // The value can be selected with the mouse for copying, but not edited.
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  line->addWidget(name);
  line->addWidget(text, 1);
  return box;
}

QWidget* itemCard(const Json& item, QWidget* parent) {
  auto* card = new PreviewBox(QColor(0xe0, 0xe0, 0xe0), Qt::white, parent);
  card->setObjectName(QStringLiteral("previewItem"));
  auto* line = new QHBoxLayout(card);
  auto* texts = new QVBoxLayout;
  auto* title = new QLabel(XmlPreviewPage::textOf(item, "name"), card);
  title->setWordWrap(true);
  title->setFont(boldFont(title));
  texts->addWidget(title);
  // Quantity is formatted as a number and price as money; a missing or non-numeric value shows as
  // 0.
  texts->addWidget(new QLabel(QStringLiteral("SL: ") + formatNumber(numberOf(item, "quantity")) + QStringLiteral(" x ") +
                                  formatMoney(numberOf(item, "price")),
                              card));
  line->addLayout(texts, 1);
  line->addWidget(new QLabel(formatMoney(numberOf(item, "amount")), card));
  return card;
}

}  // namespace

// Null or missing gives an empty text, a string is used as it is, and any other value (number,
// object, array) is shown as its JSON text, so a number 10 reads "10".
QString XmlPreviewPage::textOf(const Json& map, const char* key) {
  if (!map.is_object() || !map.contains(key)) return {};
  const Json& value = map[key];
  if (value.is_null()) return {};
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  return JsonUtil::dump(value);
}

XmlPreviewPage::XmlPreviewPage(XmlInvoice invoice, QWidget* parent) : QWidget(parent), invoice_(std::move(invoice)) {
  setObjectName(QStringLiteral("xmlPreviewPage"));
  const Json& map = invoice_.map();
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  // White on blue-grey: a page over the list rather than a screen of its own.
  auto* bar = new QFrame(this);
  bar->setObjectName(QStringLiteral("previewBar"));
  bar->setFixedHeight(52);
  bar->setStyleSheet(QStringLiteral("#previewBar { background: #607d8b; } #previewBar QLabel { color: white; font-size: 18px; }"));
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(4, 0, 8, 0);
  auto* back = new QToolButton(bar);
  back->setObjectName(QStringLiteral("previewBackButton"));
  back->setIcon(AppIcons::icon(AppIcon::Back, Qt::white));
  back->setIconSize(QSize(24, 24));
  back->setAutoRaise(true);
  connect(back, &QToolButton::clicked, this, [this] {
    if (Navigator* navigator = Navigator::of(this)) navigator->pop();  // no result: nothing is saved
  });
  auto* title = new QLabel(QStringLiteral("Xem hóa đơn XML"), bar);
  title->setAlignment(Qt::AlignCenter);
  barRow->addWidget(back);
  barRow->addWidget(title, 1);
  // A spacer as wide as the back button balances it, so the title stays centred over the whole
  // bar.
  barRow->addSpacing(back->sizeHint().width());
  root->addWidget(bar);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroll);
  auto* list = new QVBoxLayout(content);
  list->setContentsMargins(12, 12, 12, 12);
  list->setSpacing(8);

  const Json& seller = partOf(map, "seller");
  const Json& buyer = partOf(map, "buyer");
  // t reads only top-level keys; seller and buyer fields go through textOf on their own parts.
  const auto t = [&](const char* key) { return textOf(map, key); };
  list->addWidget(row(QStringLiteral("Phiên bản"), t("PBan") + QStringLiteral(". Ngày lập: ") + t("date"), content));
  list->addWidget(row(QStringLiteral("Loại HĐ"), t("invoiceType"), content));
  list->addWidget(row(QStringLiteral("Mẫu số"), t("invoiceNo") + QStringLiteral(".Ký hiệu: ") + t("invoiceCode") +
                                                    QStringLiteral(". Số: ") + t("invoiceNumber"),
                      content));
  list->addWidget(row(QStringLiteral("Mã CQ Thuế"), t("maCqThue"), content));
  list->addWidget(row(QStringLiteral("Thanh toán"), t("paymentMethod") + QStringLiteral(". ") + t("DVTTe"), content));
  list->addWidget(row(QStringLiteral("Tổng tiền"), t("finalTotal"), content));
  list->addWidget(row(QStringLiteral("Người Bán"), textOf(seller, "name") + QStringLiteral(" - ") + textOf(seller, "taxcode"),
                      content));
  list->addWidget(row(QStringLiteral("Address"), textOf(seller, "address") + QStringLiteral("\nEmail: ") +
                                                     textOf(seller, "email") + QStringLiteral("\nPhone: ") +
                                                     textOf(seller, "phone"),
                      content));
  list->addWidget(row(QStringLiteral("Người Mua"), textOf(buyer, "name") + QStringLiteral(" - ") + textOf(buyer, "taxcode"),
                      content));
  // Goods are read only from an array; otherwise items_ and itemsTotal_ keep their initial values
  // and no goods are drawn.
  if (map.contains("items") && map["items"].is_array()) {
    items_ = &map["items"];
    itemsTotal_ = int(items_->size());
  }
  auto* itemsBox = new QWidget(content);
  itemsBox->setObjectName(QStringLiteral("previewItems"));
  itemsLayout_ = new QVBoxLayout(itemsBox);
  itemsLayout_->setContentsMargins(0, 0, 0, 0);
  itemsLayout_->setSpacing(8);
  list->addWidget(itemsBox);
  // The spinner exists only when the goods need more than one page; with kItemPage or fewer items
  // the first page draws them all and nothing is watched.
  if (itemsTotal_ > kItemPage) {
    itemsMore_ = new BusyIndicator(24, 2.5, QColor(0x60, 0x7d, 0x8b), itemsBox);
    itemsMore_->setObjectName(QStringLiteral("previewPaging"));
    itemsMore_->installEventFilter(this);
    // The spinner goes into the goods layout first; each page is inserted before it, so it always
    // stays last.
    itemsLayout_->addWidget(itemsMore_, 0, Qt::AlignHCenter);
  }
  list->addWidget(row(QStringLiteral("Vat"), t("vatPercent") + QStringLiteral(". Tiền thuế: ") +
                                                 formatMoney(numberOf(map, "vatAmount")),
                      content));
  list->addWidget(row(QStringLiteral("Total"), formatMoney(numberOf(map, "total")) + QStringLiteral(". Sau thuế: ") +
                                                   formatMoney(numberOf(map, "finalTotal")) + QStringLiteral(" "),
                      content));
  save_ = new QPushButton(AppIcons::icon(AppIcon::Save, Qt::white), QStringLiteral("Lưu hóa đơn"), content);
  save_->setObjectName(QStringLiteral("saveBillButton"));
  save_->setStyleSheet(QStringLiteral("QPushButton { background: #1976d2; color: white; padding: 10px; border-radius: 6px; }"));
  connect(save_, &QPushButton::clicked, this, [this] {
    // true is the result that asks the caller to save the invoice.
    if (Navigator* navigator = Navigator::of(this)) navigator->pop(QVariant(true));
  });
  list->addWidget(save_);
  list->addStretch();
  scroll->setWidget(content);
  root->addWidget(scroll, 1);
}

void XmlPreviewPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The first goods page in a turn of its own once the page is on screen, so the page and
  // its first cards never hold the window together; none for a page closed meanwhile.
  if (itemsShown_ > 0 || itemsTotal_ == 0 || firstPagePending_) return;
  firstPagePending_ = true;
  QTimer::singleShot(0, this, [this] {
    firstPagePending_ = false;
    // The visibility check skips a page closed or hidden before the timer fires.
    if (isVisible() && itemsShown_ == 0) drawMoreItems();
  });
}

bool XmlPreviewPage::eventFilter(QObject* watched, QEvent* event) {
  // Qt paints only what is on screen: a painted paging entry is one scrolled to. The next
  // page follows the paint, once the cards above it are laid out and it is still in view.
  if (watched == itemsMore_ && event->type() == QEvent::Paint && !itemsPagePending_) {
    itemsPagePending_ = true;
    QTimer::singleShot(0, this, [this] {
      itemsPagePending_ = false;
      // Pending layout requests are flushed four times, as one layout pass can post further
      // requests for its parents, so the spinner's position is current before it is checked.
      for (int i = 0; i < 4; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      // A spinner scrolled out of view by then draws no page; its next paint tries again.
      if (!itemsMore_ || itemsMore_->visibleRegion().isEmpty()) return;
      drawMoreItems();
    });
  }
  return QWidget::eventFilter(watched, event);
}

void XmlPreviewPage::drawMoreItems() {
  const int total = itemsTotal_;
  // For example, with 45 items and a page size of 20, successive calls end at 20, 40 and 45, and a
  // call after that returns at once.
  const int end = qMin(total, itemsShown_ + kItemPage);
  if (itemsShown_ >= end) return;
  // A page box of its own: the cards already shown keep their geometry.
  auto* page = new QWidget(itemsLayout_->parentWidget());
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  // The loop itself advances itemsShown_, so the count stays exact even if a later call follows.
  for (; itemsShown_ < end; ++itemsShown_) column->addWidget(itemCard((*items_)[size_t(itemsShown_)], page));
  // Inserted just before the spinner so it stays at the bottom, or appended when there is no
  // spinner.
  itemsLayout_->insertWidget(itemsMore_ ? itemsLayout_->indexOf(itemsMore_) : itemsLayout_->count(), page);
  // The page is added to a parent already on screen, so it must be shown explicitly.
  page->show();
  // After the last page the spinner is deleted, so no more paints reach the event filter and
  // paging stops.
  if (itemsShown_ >= total && itemsMore_) itemsMore_->deleteLater();
}

}  // namespace bills
