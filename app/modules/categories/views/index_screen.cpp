/*
 * Builds the community start page: the category menu on the left and a scrolling column of
 * advertisement cards for the place "Category". A queued chain after construction refreshes the
 * advertisements, then runs the weekly check of the category tree, and after a successful download
 * reloads the menu tree and shows a success snack bar. Each step first checks that the page is
 * still mounted and that the view model it uses still exists.
 */
#include "modules/categories/views/index_screen.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "modules/advs/viewmodels/adv_view_model.h"
#include "modules/advs/widgets/adv_picture.h"
#include "modules/categories/viewmodels/api_load_view_model.h"
#include "modules/categories/viewmodels/category_menu_view_model.h"
#include "modules/categories/viewmodels/category_view_model.h"
#include "modules/categories/widgets/resizable_left_menu.h"
#include "modules/forums/widgets/community_app_bar.h"
#include "config/translations.h"
#include "ui/app_bar.h"
#include "ui/navigator.h"
#include "ui/route.h"
#include "ui/ui_helpers.h"

namespace categories {

QWidget* IndexScreen::advCard(const AdvModel& adv, QWidget* parent) {
  const QString description = adv.description.value_or(QString()).trimmed();
  const QString image = adv.image.value_or(QString());
  // The length is counted after trimming: "Sale today" has 10 characters and so is not shown.
  const bool describes = description.size() > 10;
  if (!describes && image.isEmpty()) return nullptr;
  auto* card = new QFrame(parent);
  card->setObjectName(QStringLiteral("categoryAdvCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(0, 0, 0, 8);
  if (!image.isEmpty()) {
    // The image is read as a local file path; a path that is not a file shows the broken-image box
    // instead.
    if (QFileInfo(image).isFile())
      column->addWidget(new advs::AdvPicture(QPixmap(image), adv.url.value_or(QString()), card));
    else
      column->addWidget(advs::brokenImageBox(card));
  }
  if (describes) {
    // The untrimmed description is rendered, styled by the given CSS; `describes` guarantees it
    // holds a value.
    auto* text = new QLabel(community::styledHtml(*adv.description, QStringLiteral(
                                "text-align: center; color: red; font-size: 14px; font-weight: 500; margin: 0; padding: 0;")),
                            card);
    text->setObjectName(QStringLiteral("advDescription"));
    text->setTextFormat(Qt::RichText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    // The label is the connection's context, so the link handler goes away with the card.
    QObject::connect(text, &QLabel::linkActivated, text, [](const QString& link) { advs::openLink(link); });
    column->addWidget(text);
  }
  return card;
}

IndexScreen::IndexScreen(RouteContext& ctx, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("categoryIndexScreen"));
  auto* menu = ctx.read<CategoryMenuViewModel>();
  auto* advVm = ctx.read<AdvViewModel>();
  auto* weekly = ctx.read<CategoryViewModel>();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(community::compactAppBar(translate(QStringLiteral("search_page")), this));

  auto* body = new QHBoxLayout;
  body->setSpacing(0);
  frame_ = new ResizableLeftMenu(menu, ctx.read<ApiLoadViewModel>(), this);
  body->addWidget(frame_);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("categoryAdvList"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroll);
  advs_ = new QVBoxLayout(content);
  advs_->setContentsMargins(8, 8, 8, 8);
  // The cards are built here from what the advertisement view model holds when the page opens.
  for (const AdvModel& adv : advVm->advsFor(QStringLiteral("Category")))
    if (QWidget* card = advCard(adv, content)) advs_->addWidget(card);
  advs_->addStretch(1);
  scroll->setWidget(content);
  body->addWidget(scroll, 1);
  layout->addLayout(body, 1);

  // Once per opening: the advertisements, then the weekly check of the category tree.
  QPointer<CategoryMenuViewModel> menuVm(menu);
  // QPointer lets the delayed steps notice that a view model was destroyed while they waited.
  QPointer<CategoryViewModel> weeklyVm(weekly);
  QTimer::singleShot(0, this, [this, advVm, menuVm, weeklyVm] {
    advVm->checkAndUpdateAdvs().then(this, [this, menuVm, weeklyVm] {
      // A page closed during the advertisement refresh skips the category check.
      if (!Navigator::isMounted(this) || !weeklyVm) return;
      weeklyVm->checkUpdate().then(this, [this, menuVm](const NotifyBack& result) {
        // A check that was not due also reports failure, so the usual opening ends here silently.
        if (!result.status || !Navigator::isMounted(this) || !menuVm) return;
        menuVm->loadCategories();
        UIHelpers::showSnackBar(this, true, QStringLiteral("update_category_forum_success"));
      });
    });
  });
}

}  // namespace categories
