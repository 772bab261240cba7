/*
 * A static page with the invoice list's title, a notice box filled from noticeText, and a button
 * that pushes the portal login route. Besides that button, its only behaviour is reloading the
 * settings cache once, after the first show.
 */
#include "modules/pos/bills/views/import_auto_screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "config/settings_cache.h"
#include "modules/pos/bills/views/index_screen.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/navigator.h"

namespace bills {

// Static, so tests can read the fixed text without building the screen. It is shown word-wrapped
// in the notice box.
QString ImportAutoScreen::noticeText() {
  return QStringLiteral(
      "• Cấu hình Tên doanh nghiệp và Mã số thuế (Cài đặt-> bán hàng).\n• Bạn cần có tài khoản trên trang thuế điện "
      "tử.\n• Bạn cần nhập mã bảo vệ bằng cơm.\n• Hệ thống tải về tự động và tự động lưu hóa đơn vào ứng dụng các "
      "mục:\n• ĐƠN VỊ (cái, bộ...), SẢN PHẨM, KHO HÀNG, ĐƠN HÀNG, HÓA ĐƠN VAT.");
}

ImportAutoScreen::ImportAutoScreen(RouteContext&, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("billImportAutoScreen"));
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  // Takes the invoice list's title, so both screens read the same.
  auto* appBar = new AppBar(IndexScreen::titleText(), this);
  appBar->setTitleCentered(true);
  root->addWidget(appBar);

  auto* body = new QHBoxLayout;
  // Only right and bottom margins; the vertical rule sits flush at the left edge.
  body->setContentsMargins(0, 0, 16, 16);
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::VLine);
  rule->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
  body->addWidget(rule);

  auto* column = new QVBoxLayout;
  column->setContentsMargins(16, 16, 0, 0);
  auto* notice = new QFrame(this);
  notice->setObjectName(QStringLiteral("importAutoNotice"));
  notice->setStyleSheet(QStringLiteral(
      "#importAutoNotice { background: #fff8e1; border: 1px solid #ffb300; border-radius: 8px; }"));
  auto* noticeRow = new QHBoxLayout(notice);
  noticeRow->setContentsMargins(12, 12, 12, 12);
  auto* bulb = new QLabel(notice);
  // A 28-pixel amber info icon, aligned to the top so it stays by the first line of the wrapped
  // notice.
  bulb->setPixmap(AppIcons::pixmap(AppIcon::Info, QColor(0xff, 0xa0, 0x00), 28));
  bulb->setAlignment(Qt::AlignTop);
  noticeRow->addWidget(bulb);
  auto* text = new QLabel(noticeText(), notice);
  text->setObjectName(QStringLiteral("importAutoNoticeText"));
  text->setWordWrap(true);
  text->setStyleSheet(QStringLiteral("font-style: italic; color: #5d4037;"));
  noticeRow->addWidget(text, 1);
  column->addWidget(notice);
  column->addSpacing(16);

  auto* open = new QPushButton(QStringLiteral("Đăng nhập trang hóa đơn điện tử"), this);
  open->setObjectName(QStringLiteral("openPortalLoginButton"));
  open->setStyleSheet(QStringLiteral("QPushButton { background: #1976d2; color: white; padding: 10px 18px; "
                                     "border-radius: 6px; font-weight: bold; }"));
  // If the page is not under a navigator, the button does nothing.
  connect(open, &QPushButton::clicked, this, [this] {
    if (Navigator* navigator = Navigator::of(this)) navigator->pushNamed(QStringLiteral("/pos-bill-login"));
  });
  column->addWidget(open, 0, Qt::AlignLeft);
  column->addStretch(1);
  body->addLayout(column, 1);
  root->addLayout(body, 1);
}

void ImportAutoScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show schedules the cache reload.
  if (firstFrameDone_) return;
  firstFrameDone_ = true;
  // The notice speaks of the company settings: the cache is fresh when the user comes
  // back from them.
  QTimer::singleShot(0, this, [] { loadSettingsCache(); });
}

}  // namespace bills
