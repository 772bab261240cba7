/*
 * Builds the advertisement screen: an app bar above a row holding the resizable POS menu, a thin
 * divider and a scrolling column of cards. The constructor lays this out once and then calls
 * rebuild, which empties the card column and refills it from AdvViewModel's cache, one card per
 * entry. card turns an entry map into a frame with a linked picture or a grey placeholder, the
 * name and the picture path. Clicks on a picture go through openLink, which passes only http and
 * https addresses to the desktop.
 */
#include "modules/advs/views/index_screen.h"

#include <QDebug>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QScrollArea>
#include <QUrl>
#include <memory>

#include "config/translations.h"
#include "modules/advs/viewmodels/adv_view_model.h"
#include "modules/pos/layouts/resizable_left_menu.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/route.h"

namespace advs {

namespace {
// A picture shown at the full width of the card that opens a link when clicked.
class LinkedPicture : public QWidget {
 public:
  LinkedPicture(const QPixmap& pixmap, QString url, QWidget* parent) : QWidget(parent), pixmap_(pixmap), url_(std::move(url)) {
    setObjectName(QStringLiteral("advPicture"));
    // The Ignored horizontal policy lets the picture take whatever width the card gives it rather
    // than its own pixmap width.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (!url_.isEmpty()) setCursor(Qt::PointingHandCursor);
  }
  bool hasHeightForWidth() const override { return true; }
  // Keeps the pixmap's aspect ratio with integer division. For example, an 800×400 pixmap at width
  // 300 gives 400*300/800 = 150; a pixmap with no width gives 0.
  int heightForWidth(int w) const override { return pixmap_.width() > 0 ? pixmap_.height() * w / pixmap_.width() : 0; }
  QSize sizeHint() const override { return QSize(400, heightForWidth(400)); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The pixmap is stretched over the whole widget; because the height follows the width, the
    // ratio is kept.
    p.drawPixmap(rect(), pixmap_);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && !url_.isEmpty()) IndexScreen::openLink(url_);
  }

 private:
  QPixmap pixmap_;
  QString url_;
};

// The placeholder has a fixed 120 px height, because it has no picture to size it by.
QWidget* brokenImage(QWidget* parent) {
  auto* box = new QLabel(parent);
  box->setObjectName(QStringLiteral("advBrokenImage"));
  box->setFixedHeight(120);
  box->setAlignment(Qt::AlignCenter);
  box->setAutoFillBackground(true);
  box->setStyleSheet(QStringLiteral("#advBrokenImage { background: #e0e0e0; }"));
  box->setPixmap(AppIcons::pixmap(AppIcon::BrokenImage, QColor(0x75, 0x75, 0x75), 40));
  return box;
}

// Only a QString variant yields text, so a null or numeric "url" or "name" becomes empty; an empty
// url means the picture gets no link and no hand cursor.
QString textOf(const QVariant& value) { return value.typeId() == QMetaType::QString ? value.toString() : QString(); }
}  // namespace

bool IndexScreen::openLink(const QString& address) {
  // StrictMode makes a malformed address fail isValid instead of being silently repaired.
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && QDesktopServices::openUrl(url))
    return true;
  qDebug().noquote() << QStringLiteral("Không mở được ") + address;
  return false;
}

QWidget* IndexScreen::card(const QVariantMap& entry, QWidget* parent) {
  auto* card = new QFrame(parent);
  card->setObjectName(QStringLiteral("advCard"));
  card->setStyleSheet(QStringLiteral("#advCard { background: white; border: 1px solid #e0e0e0; border-radius: 8px; }"));
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(0, 0, 0, 8);
  layout->setSpacing(0);

  const QString localImage = textOf(entry.value(QStringLiteral("localImage")));
  // The isFile check sends missing paths and directories to the placeholder; a file that cannot be
  // decoded also gives a null pixmap and lands there.
  const QPixmap pixmap = !localImage.isEmpty() && QFileInfo(localImage).isFile() ? QPixmap(localImage) : QPixmap();
  if (!pixmap.isNull())
    layout->addWidget(new LinkedPicture(pixmap, textOf(entry.value(QStringLiteral("url"))), card));
  else
    layout->addWidget(brokenImage(card));

  auto* name = new QLabel(textOf(entry.value(QStringLiteral("name"))), card);
  name->setObjectName(QStringLiteral("advName"));
  name->setWordWrap(true);
  name->setContentsMargins(8, 8, 8, 8);
  name->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
  layout->addWidget(name);
  // The path label appears whenever the key exists, even if its value is empty, and it uses
  // toString rather than textOf, so a number is shown as well.
  if (entry.contains(QStringLiteral("localImage"))) {
    auto* path = new QLabel(QStringLiteral("URL: ") + entry.value(QStringLiteral("localImage")).toString(), card);
    path->setObjectName(QStringLiteral("advLocalImage"));
    path->setWordWrap(true);
    path->setContentsMargins(8, 0, 8, 0);
    path->setStyleSheet(QStringLiteral("color: #1565c0;"));
    layout->addWidget(path);
  }
  return card;
}

IndexScreen::IndexScreen(RouteContext&, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("advIndexScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new AppBar(translate(QStringLiteral("adv")), this);
  bar->setFixedHeight(40);
  bar->setTitleCentered(true);
  layout->addWidget(bar);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  // The close action hides the bar (the list then takes the whole width).
  auto shown = std::make_shared<QPointer<ResizableLeftMenu>>();
  auto* menu = new ResizableLeftMenu(50, 100, [shown] { if (*shown) (*shown)->hide(); }, this);
  *shown = menu;
  body->addWidget(menu);

  auto* divider = new QFrame(this);
  divider->setObjectName(QStringLiteral("advDivider"));
  divider->setFixedWidth(2);
  divider->setStyleSheet(QStringLiteral("#advDivider { background: #e0e0e0; }"));
  auto* dividerBox = new QVBoxLayout;
  dividerBox->setContentsMargins(0, 8, 0, 8);
  dividerBox->addWidget(divider);
  body->addLayout(dividerBox);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("advList"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget(scroll_);
  cards_ = new QVBoxLayout(content);
  cards_->setContentsMargins(8, 8, 8, 8);
  cards_->setSpacing(16);  // two cards' 8 px margins
  // The trailing stretch keeps the cards at the top, and rebuild relies on it staying the last
  // item.
  cards_->addStretch(1);
  scroll_->setWidget(content);
  body->addWidget(scroll_, 1);
  layout->addLayout(body, 1);
  rebuild();
}

void IndexScreen::rebuild() {
  // Removes every item except the final stretch; deleting the widget also removes it from the
  // content widget.
  while (cards_->count() > 1) {
    QLayoutItem* item = cards_->takeAt(0);
    delete item->widget();
    delete item;
  }
  // A view model of the screen's own, as every build makes.
  AdvViewModel reader;
  const QList<QVariantMap> entries = reader.cacheGetAdvsByModel();
  // Inserting at index i places the cards before the stretch, in cache order.
  for (int i = 0; i < entries.size(); ++i) cards_->insertWidget(i, card(entries[i], scroll_->widget()));
}

}  // namespace advs
