#pragma once

#include <QColor>
#include <QIcon>
#include <QToolButton>
#include <functional>

class QMenu;

// The built-in entries of a list screen's menu, in menu order.
enum class ListAction { select, selectAll, deleteSelected };
// "ListAction.select" and so on.
QString listActionName(ListAction action);

// One extra entry of a list screen's menu; `label` is already translated.
struct ListMenuAction {
  QIcon icon;
  QString label;
  std::function<void()> onTap;
  QColor color;  // invalid: the default colour
};

// The overflow menu in the title bar of list screens: select, select all, delete
// selected (enabled only while `canDelete`), then the screen's extra entries in order.
class ListActions : public QToolButton {
  Q_OBJECT
 public:
  ListActions(bool canDelete, std::function<void()> onSelect, std::function<void()> onSelectAll,
              std::function<void()> onDeleteSelected, QList<ListMenuAction> extraActions = {},
              QWidget* parent = nullptr);

  // The owner calls this when its selection changes.
  void setCanDelete(bool canDelete);
  bool canDelete() const { return canDelete_; }
  // The pop-up menu, built afresh each time it opens.
  QMenu* buildMenu();

 private:
  bool canDelete_;
  std::function<void()> onSelect_;
  std::function<void()> onSelectAll_;
  std::function<void()> onDeleteSelected_;
  QList<ListMenuAction> extra_;
};
