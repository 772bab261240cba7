#pragma once

#include <QWidget>

#include "ui/route.h"

namespace bills {

// "/pos-bill-import-auto": what the automatic import from the tax portal needs and does,
// and the way to the portal login.
class ImportAutoScreen : public QWidget {
  Q_OBJECT
 public:
  explicit ImportAutoScreen(RouteContext& ctx, QWidget* parent = nullptr);

  static QString noticeText();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool firstFrameDone_ = false;
};

}  // namespace bills
