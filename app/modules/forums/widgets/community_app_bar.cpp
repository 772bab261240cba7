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
    // Restyled by name through the page's sheet: a second sheet on the bar itself does
    // not take effect here.
    bar->setObjectName(QStringLiteral("darkAppBar"));
    if (parent) parent->setStyleSheet(parent->styleSheet() + QStringLiteral("#darkAppBar { background: #37474f; } "
                                      "#darkAppBar QLabel { color: white; font-size: 14px; }"));
    bar->backButton()->setIcon(AppIcons::icon(AppIcon::Back, Qt::white));
    bar->backButton()->setIconSize(QSize(18, 18));
  }
  return bar;
}

QString styledHtml(const QString& html, const QString& css) {
  return QStringLiteral("<html><head><style>* { %1 }</style></head><body>%2</body></html>").arg(css, html);
}

}  // namespace community
