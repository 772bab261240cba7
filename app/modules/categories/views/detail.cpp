/*
 * Builds the category page: app bar, resizable menu, an action row, a stacked post area, an
 * optional description card and a search bar laid over the top. The stacked area holds a loading
 * page (index 0), the post list (1) and an empty label (2), and redrawPosts picks one from
 * isLoadingApi and the row count. After construction a queued step reads the cached posts; if
 * there are none and the category has a server id, download() fetches them from the API and reads
 * the cache again. redrawPosts runs on every change of PostViewModel.
 */
#include "modules/categories/views/detail.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/translations.h"
#include "modules/advs/widgets/adv_picture.h"
#include "modules/categories/viewmodels/api_load_view_model.h"
#include "modules/categories/viewmodels/category_menu_view_model.h"
#include "modules/categories/viewmodels/post_view_model.h"
#include "modules/categories/widgets/post_list.h"
#include "modules/categories/widgets/resizable_left_menu.h"
#include "modules/forums/widgets/community_app_bar.h"
#include "ui/app_bar.h"
#include "ui/app_icons.h"
#include "ui/navigator.h"
#include "ui/route.h"
#include "ui/snack_bar.h"
#include "ui/ui_helpers.h"

namespace categories {

namespace {
// The fixed 34 px size with a 17 px corner radius draws the button as a circle of the given
// colour.
QToolButton* roundButton(AppIcon which, const QColor& background, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setIcon(AppIcons::icon(which, Qt::white));
  button->setIconSize(QSize(18, 18));
  button->setFixedSize(34, 34);
  button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 17px; }").arg(background.name()));
  return button;
}
}  // namespace

Detail::Detail(RouteContext& ctx, const QVariantMap& node, QWidget* parent)
    : QWidget(parent), category(node), vmPost_(ctx.read<PostViewModel>()), vmApi_(ctx.read<ApiLoadViewModel>()) {
  setObjectName(QStringLiteral("categoryDetailScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  const QString name = category.value(QStringLiteral("name")).toString();
  // A category without a name gets a fixed title instead of an empty bar.
  layout->addWidget(community::compactAppBar(name.isEmpty() ? QStringLiteral("Chi tiết") : name, this));

  auto* body = new QHBoxLayout;
  body->setSpacing(0);
  frame_ = new ResizableLeftMenu(ctx.read<CategoryMenuViewModel>(), vmApi_, this);
  body->addWidget(frame_);

  auto* column = new QVBoxLayout;
  column->setContentsMargins(8, 8, 8, 8);
  auto* actions = new QHBoxLayout;
  auto* searchButton = new QToolButton(this);
  searchButton->setObjectName(QStringLiteral("openSearchButton"));
  searchButton->setIcon(AppIcons::icon(AppIcon::Search));
  searchButton->setIconSize(QSize(22, 22));
  searchButton->setAutoRaise(true);
  connect(searchButton, &QToolButton::clicked, this, &Detail::openSearch);
  actions->addWidget(searchButton);
  auto* create = new QPushButton(AppIcons::icon(AppIcon::Edit, Qt::white), translate(QStringLiteral("create_thread")), this);
  create->setObjectName(QStringLiteral("createThreadButton"));
  create->setStyleSheet(QStringLiteral("QPushButton { background: #43a047; color: white; border-radius: 4px; padding: 6px 12px; }"));
  connect(create, &QPushButton::clicked, this, [this] {
    // The whole category map goes to the thread form as its "category" argument.
    Navigator::of(this)->pushNamed(QStringLiteral("/forum-thread-add"), {{QStringLiteral("category"), category}});
  });
  actions->addWidget(create);
  actions->addStretch(1);
  column->addLayout(actions);

  // The order of the three addWidget calls below gives the indexes 0, 1 and 2 that redrawPosts
  // switches between.
  postArea_ = new QStackedWidget(this);
  postArea_->addWidget(UIHelpers::loadingIndicator(translate(QStringLiteral("loading_from_server")), postArea_));
  model_ = new PostListModel(this);
  list_ = new QListView(postArea_);
  list_->setObjectName(QStringLiteral("postList"));
  list_->setModel(model_);
  list_->setItemDelegate(new PostRowDelegate(list_));
  list_->setUniformItemSizes(true);
  list_->setMouseTracking(true);
  list_->setFrameShape(QFrame::NoFrame);
  connect(list_, &QListView::clicked, this, &Detail::openPost);
  postArea_->addWidget(list_);
  auto* empty = new QLabel(translate(QStringLiteral("no_data")), postArea_);
  empty->setObjectName(QStringLiteral("postListEmpty"));
  empty->setAlignment(Qt::AlignCenter);
  postArea_->addWidget(empty);
  column->addWidget(postArea_, 1);

  const QString content = category.value(QStringLiteral("content")).toString();
  if (!content.isEmpty()) {
    // The description is shown as rich text; its links open through advs::openLink.
    auto* card = new QLabel(community::styledHtml(content, QString()), this);
    card->setObjectName(QStringLiteral("categoryContent"));
    card->setTextFormat(Qt::RichText);
    card->setWordWrap(true);
    card->setStyleSheet(QStringLiteral("#categoryContent { background: white; border: 1px solid #e0e0e0; border-radius: 8px; padding: 8px; }"));
    connect(card, &QLabel::linkActivated, this, [](const QString& link) { advs::openLink(link); });
    column->addWidget(card);
  }
  body->addLayout(column, 1);
  layout->addLayout(body, 1);

  // The search bar lies over the top of the page while it is shown.
  searchBar_ = new QWidget(this);
  // The bar is a child of the page but not in any layout; openSearch places and raises it by hand.
  searchBar_->setObjectName(QStringLiteral("searchBar"));
  searchBar_->setAttribute(Qt::WA_StyledBackground);
  searchBar_->setStyleSheet(QStringLiteral("#searchBar { background: white; border-bottom: 1px solid #e0e0e0; }"));
  auto* bar = new QHBoxLayout(searchBar_);
  bar->setContentsMargins(8, 6, 8, 6);
  searchField_ = new QLineEdit(searchBar_);
  searchField_->setObjectName(QStringLiteral("searchField"));
  searchField_->setPlaceholderText(translate(QStringLiteral("input_keywork_search")));
  connect(searchField_, &QLineEdit::returnPressed, this, &Detail::search);
  bar->addWidget(searchField_, 1);
  auto* go = roundButton(AppIcon::Search, QColor(0x19, 0x76, 0xd2), searchBar_);
  go->setObjectName(QStringLiteral("searchButton"));
  connect(go, &QToolButton::clicked, this, &Detail::search);
  bar->addWidget(go);
  auto* close = roundButton(AppIcon::Close, QColor(0xe5, 0x39, 0x35), searchBar_);
  close->setObjectName(QStringLiteral("closeSearchButton"));
  connect(close, &QToolButton::clicked, this, &Detail::closeSearch);
  bar->addWidget(close);
  searchBar_->hide();

  // The first redraw shows whatever is already cached before the queued read finishes.
  if (vmPost_) connect(vmPost_, &ViewModel::changed, this, &Detail::redrawPosts);
  redrawPosts();
  const QVariant idBackend = category.value(QStringLiteral("id_backend"));
  // Deferred with a zero timer so the read starts after construction has returned.
  QTimer::singleShot(0, this, [this, idBackend] {
    if (!vmPost_) return;
    // Only this first read can start download(); the read after a download does not call it again,
    // so a category that stays empty is asked once per page.
    vmPost_->loadPosts(idBackend).then(this, [this, idBackend](const NotifyBack&) {
      // Only a category of the server can be downloaded; one without posts is asked once.
      if (vmPost_ && vmPost_->postList.isEmpty() && !idBackend.isNull() && idBackend.toLongLong() != 0) download();
    });
  });
}

void Detail::download() {
  if (!vmApi_ || !vmPost_) return;
  const QVariant idBackend = category.value(QStringLiteral("id_backend"));
  // While set, redrawPosts shows the loading page even if cached posts exist.
  isLoadingApi = true;
  redrawPosts();
  const auto finish = [this, idBackend] {
    if (!vmPost_) return;
    // The cache is read again whatever the API answered, and a non-null error message from the
    // loader is shown afterwards as a snack bar.
    vmPost_->loadPosts(idBackend).then(this, [this](const NotifyBack&) {
      isLoadingApi = false;
      redrawPosts();
      if (vmApi_ && !vmApi_->errorMessage.isNull())
        UIHelpers::showPlainSnackBar(this, vmApi_->errorMessage, SnackBar::kDisplayMs);
    });
  };
  // If the download future fails, only the loading state is reset; the cache is not read again.
  vmApi_->ApiGetPost(idBackend.toLongLong()).then(this, finish).onFailed(this, [this] {
    isLoadingApi = false;
    redrawPosts();
  });
}

// Example: while loading, page 0; with 3 rows, page 1; with 0 rows, page 2.
void Detail::redrawPosts() {
  // Without the post view model the list model keeps its previous rows.
  if (vmPost_) model_->setPosts(vmPost_->postList);
  if (isLoadingApi) postArea_->setCurrentIndex(0);
  else postArea_->setCurrentIndex(model_->rowCount() > 0 ? 1 : 2);
}

void Detail::openPost(const QModelIndex& index) {
  if (!index.isValid()) return;
  // The clicked row's post from the list model is passed as the route argument.
  Navigator::of(this)->pushNamed(QStringLiteral("/post_detail"), model_->postAt(index.row()));
}

void Detail::openSearch() {
  showSearch = true;
  // The bar gets the page's width at the moment it opens and a height of 48 px.
  searchBar_->setGeometry(0, 0, width(), 48);
  searchBar_->show();
  // Raised so it is drawn over the widgets of the layout below it.
  searchBar_->raise();
  searchField_->setFocus();
}

void Detail::search() {
  const QString keyword = searchField_->text().trimmed();
  // A keyword that is empty after trimming does nothing.
  if (keyword.isEmpty()) return;
  // The field is cleared when the search route returns; the bar stays open.
  Navigator::of(this)
      ->pushNamed(QStringLiteral("/forum-thread-search"), {{QStringLiteral("keyword"), keyword}})
      .then(this, [this](const QVariant&) { searchField_->clear(); });
}

void Detail::closeSearch() {
  searchField_->clear();
  showSearch = false;
  searchBar_->hide();
}

}  // namespace categories
