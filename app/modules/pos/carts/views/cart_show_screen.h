#pragma once

#include <QWidget>
#include <optional>

#include "ui/route.h"

// The frame of a sale's detail ("/pos-cart-show"): a title bar and the POS left bar.
class CartShowScreen : public QWidget {
  Q_OBJECT
 public:
  explicit CartShowScreen(RouteContext& ctx, QWidget* parent = nullptr);

  std::optional<qint64> cartId() const { return cartId_; }

 private:
  std::optional<qint64> cartId_;
};
