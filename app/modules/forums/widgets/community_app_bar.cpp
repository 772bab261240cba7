#include "modules/forums/widgets/community_app_bar.h"

#include <QToolButton>

#include "ui/app_bar.h"
#include "ui/app_icons.h"

namespace community {

AppBar* compactAppBar(const QString& title, QWidget* parent, bool dark) {
  auto* bar = new AppBar(title, parent);
  bar->setFixedHeight(40);
  bar->setTitleCentered(true);
  if (dark) {
    bar->setStyleSheet(QStringLiteral("#appBar { background: #37474f; } "
                                      "#appBar QLabel { color: white; font-size: 14px; font-weight: 500; }"));
    bar->backButton()->setIcon(AppIcons::icon(AppIcon::Back, Qt::white));
    bar->backButton()->setIconSize(QSize(18, 18));
  } else {
    bar->setStyleSheet(bar->styleSheet() + QStringLiteral(" #appBar QLabel { font-size: 16px; }"));
  }
  return bar;
}

QString styledHtml(const QString& html, const QString& css) {
  return QStringLiteral("<html><head><style>* { %1 }</style></head><body>%2</body></html>").arg(css, html);
}

}  // namespace community
