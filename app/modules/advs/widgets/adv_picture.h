#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace advs {

// An advertisement picture at the full width it is given (height to match) that opens
// the advertisement's link, http or https only, when clicked.
class AdvPicture : public QWidget {
  Q_OBJECT
 public:
  AdvPicture(const QPixmap& pixmap, QString url, QWidget* parent);
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override { return pixmap_.width() > 0 ? pixmap_.height() * w / pixmap_.width() : 0; }
  QSize sizeHint() const override { return QSize(400, heightForWidth(400)); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPixmap pixmap_;
  QString url_;
};

// The grey box, 120 px high with a broken-picture icon, of a picture file that is missing.
QWidget* brokenImageBox(QWidget* parent);

// Opens an http(s) address in the browser; other addresses are not opened.
bool openLink(const QString& address);

}  // namespace advs
