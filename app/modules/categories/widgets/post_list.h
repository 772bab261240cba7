#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QListView>
#include <QStyledItemDelegate>
#include <QVariantMap>

namespace categories {

// The cached posts of a category for a list view: one row per post map, so a category
// of many thousands of posts paints only what is visible.
class PostListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Role { PostRole = Qt::UserRole + 1, LikesRole, VipsRole };
  using QAbstractListModel::QAbstractListModel;

  void setPosts(const QList<QVariantMap>& posts);
  const QVariantMap& postAt(int row) const { return posts_[row]; }
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  QList<QVariantMap> posts_;
};

// A post row: the name at 14 px and, at its end, the likes with a red heart and the
// VIP sub-posts with a dots icon (counts above 0 only).
class PostRowDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  static constexpr int kRowHeight = 40;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace categories
