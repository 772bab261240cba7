/*
 * Builds a vertical strip of advertisement cards, one card per advertisement that has a picture
 * path or a long enough description, in list order. A card holds the picture, or a grey box with a
 * broken-picture icon when the file is missing, above the rich-text description. Both parts get
 * their tap action from linkOpener, so both open the same link. cardCount() reports how many cards
 * were actually built.
 */
#include "modules/pos/pos/widgets/adv_strip.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPixmap>
#include <QUrl>
#include <QVBoxLayout>

#include "modules/pos/widgets/tap_label.h"
#include "ui/app_icons.h"

namespace {

// A tap opens the advertisement's link; without a link the label is plain.
std::function<void()> linkOpener(const QString& url) {
  if (url.isEmpty()) return {};
  // The lambda holds its own copy of the link, so it stays valid after the caller's advertisement
  // list is gone.
  return [url] { QDesktopServices::openUrl(QUrl(url)); };
}

}  // namespace

AdvStrip::AdvStrip(const QList<Ad>& ads, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("advStrip"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  for (const Ad& ad : ads) {
    const bool picture = hasPicture(ad);
    const bool text = hasDescription(ad);
    // Skipped advertisements are not counted: a 10-character description with no picture path
    // gives no card, so cardCount() can be lower than ads.size().
    if (!picture && !text) continue;
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("advCard"));
    card->setStyleSheet(QStringLiteral("#advCard { background: white; border-radius: 12px; }"));
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 2);
    card->setGraphicsEffect(shadow);
    auto* cardLayout = new QVBoxLayout(card);
    if (picture) {
      // The file is checked only once, while the card is built; a non-empty path to a missing file
      // still makes a card, with the grey box.
      if (QFileInfo::exists(ad.image)) {
        auto* image = new TapLabel(QString(), linkOpener(ad.url), card);
        image->setObjectName(QStringLiteral("advImage"));
        image->setPixmap(QPixmap(ad.image));
        image->setScaledContents(true);
        cardLayout->addWidget(image);
      } else {
        auto* broken = new QLabel(card);
        broken->setObjectName(QStringLiteral("advBrokenImage"));
        // A missing picture has no size of its own, so the box gets a fixed height.
        broken->setFixedHeight(120);
        broken->setAlignment(Qt::AlignCenter);
        broken->setStyleSheet(QStringLiteral("background: #EEEEEE;"));
        broken->setPixmap(AppIcons::pixmap(AppIcon::BrokenImage, QColor(0x75, 0x75, 0x75), 40));
        cardLayout->addWidget(broken);
      }
    }
    if (text) {
      auto* description = new TapLabel(QString(), linkOpener(ad.url), card);
      description->setObjectName(QStringLiteral("advDescription"));
      description->setTextFormat(Qt::RichText);
      description->setWordWrap(true);
      description->setAlignment(Qt::AlignCenter);
      description->setContentsMargins(0, 0, 0, 0);
      description->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 14px; font-weight: 500; margin: 0; padding: 0;"));
      // The description is inserted as it is, so its markup is rendered, not shown as text.
      description->setText(QStringLiteral("<div align=\"center\">%1</div>").arg(ad.description));
      cardLayout->addWidget(description);
    }
    layout->addWidget(card);
    // Counts only cards that were added to the layout.
    ++cards_;
  }
}
