#pragma once

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;
class RouteContext;

namespace categories {

class ApiLoadViewModel;
class PostListModel;
class PostViewModel;
class ResizableLeftMenu;

// The category page: the menu, the category's cached posts (downloaded once when none
// are cached), its description and the way to the thread pages.
class Detail : public QWidget {
  Q_OBJECT
 public:
  Detail(RouteContext& ctx, const QVariantMap& category, QWidget* parent = nullptr);

  const QVariantMap category;
  bool isLoadingApi = false;
  bool showSearch = false;

  QListView* postList() const { return list_; }
  PostListModel* postModel() const { return model_; }
  QLineEdit* searchField() const { return searchField_; }
  QWidget* searchBar() const { return searchBar_; }
  ResizableLeftMenu* menuFrame() const { return frame_; }

  // The post download, then the cache read again.
  void download();
  void openSearch();
  void search();
  void closeSearch();

 private:
  void redrawPosts();
  void openPost(const QModelIndex& index);

  QPointer<PostViewModel> vmPost_;
  QPointer<ApiLoadViewModel> vmApi_;
  ResizableLeftMenu* frame_;
  QStackedWidget* postArea_;
  QListView* list_;
  PostListModel* model_;
  QWidget* searchBar_;
  QLineEdit* searchField_;
};

}  // namespace categories
