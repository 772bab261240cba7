/*
 * Provides the advertisement picture as a standalone widget: it paints its pixmap stretched over
 * its area, with the height following the width as its header declares. A left-button release
 * opens its link through openLink. brokenImageBox makes the grey placeholder used for a missing
 * file. openLink passes an address to the desktop only when it parses strictly with an http or
 * https scheme, and logs it otherwise.
 */
#include "modules/advs/widgets/adv_picture.h"

#include <QDebug>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include "ui/app_icons.h"

namespace advs {

AdvPicture::AdvPicture(const QPixmap& pixmap, QString url, QWidget* parent)
    : QWidget(parent), pixmap_(pixmap), url_(std::move(url)) {
  setObjectName(QStringLiteral("advPicture"));
  // The Ignored horizontal policy lets the parent layout set the width, and heightForWidth then
  // derives the height from it.
  QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  if (!url_.isEmpty()) setCursor(Qt::PointingHandCursor);
}

void AdvPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawPixmap(rect(), pixmap_);
}

void AdvPicture::mouseReleaseEvent(QMouseEvent* event) {
  // An empty url means a click does nothing.
  if (event->button() == Qt::LeftButton && !url_.isEmpty()) openLink(url_);
}

QWidget* brokenImageBox(QWidget* parent) {
  auto* box = new QLabel(parent);
  box->setObjectName(QStringLiteral("advBrokenImage"));
  box->setFixedHeight(120);
  box->setAlignment(Qt::AlignCenter);
  box->setAutoFillBackground(true);
  box->setStyleSheet(QStringLiteral("#advBrokenImage { background: #e0e0e0; }"));
  box->setPixmap(AppIcons::pixmap(AppIcon::BrokenImage, QColor(0x75, 0x75, 0x75), 40));
  return box;
}

bool openLink(const QString& address) {
  // StrictMode rejects malformed input rather than repairing it, and the lowercased scheme check
  // accepts any letter case.
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && QDesktopServices::openUrl(url))
    return true;
  qDebug().noquote() << QStringLiteral("Không mở được ") + address;
  return false;
}

}  // namespace advs
