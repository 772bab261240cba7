/*
 * Builds the two placeholder thread pages. Each is a zero-margin column with a compact app bar on
 * top and a stretch below. The add page also shows a notice inside a padded box. Neither page uses
 * the route context.
 */
#include "modules/forums/views/thread_screens.h"

#include <QLabel>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/forums/widgets/community_app_bar.h"
#include "ui/app_bar.h"
#include "ui/route.h"

namespace threads {

AddScreen::AddScreen(RouteContext&, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("threadAddScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(community::compactAppBar(translate(QStringLiteral("create_thread")), this, true));
  auto* notice = new QLabel(QStringLiteral("💡 ") + translate(QStringLiteral("update_next_time")), this);
  notice->setObjectName(QStringLiteral("threadNotice"));
  notice->setWordWrap(true);
  // The style is scoped by the object name set above, so it does not reach other labels.
  notice->setStyleSheet(QStringLiteral("#threadNotice { color: #212121; font-size: 13px; padding: 12px; background: #fff8e1; "
                                       "border: 1px solid #ffc107; border-radius: 8px; }"));
  auto* box = new QVBoxLayout;
  box->setContentsMargins(12, 12, 12, 12);
  box->addWidget(notice);
  layout->addLayout(box);
  // The stretch keeps the bar and the notice at the top instead of spreading them over the page
  // height.
  layout->addStretch(1);
}

SearchScreen::SearchScreen(RouteContext&, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("threadSearchScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(community::compactAppBar(translate(QStringLiteral("search_page")), this, true));
  layout->addStretch(1);
}

}  // namespace threads
