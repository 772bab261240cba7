#pragma once

#include <QList>
#include <QVariantMap>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;
class RouteContext;

namespace advs {

// The advertisement list: the POS icon bar, a divider and one card per cached entry.
class IndexScreen : public QWidget {
  Q_OBJECT
 public:
  explicit IndexScreen(RouteContext& ctx, QWidget* parent = nullptr);

  QScrollArea* list() const { return scroll_; }
  // Builds the cards again from the cache.
  void rebuild();
  // One card: the picture (or a grey broken-picture box), the name, the picture's path.
  static QWidget* card(const QVariantMap& entry, QWidget* parent);
  // Opens an http(s) address in the browser; other addresses are not opened.
  static bool openLink(const QString& address);

 private:
  QScrollArea* scroll_;
  QVBoxLayout* cards_;
};

}  // namespace advs
