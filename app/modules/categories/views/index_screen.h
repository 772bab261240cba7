#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class RouteContext;
struct AdvModel;

namespace categories {

class ResizableLeftMenu;

// The community start page: the category menu and the advertisements of the place
// "Category". Opening it refreshes the advertisements and, weekly, the category tree.
class IndexScreen : public QWidget {
  Q_OBJECT
 public:
  explicit IndexScreen(RouteContext& ctx, QWidget* parent = nullptr);

  ResizableLeftMenu* menuFrame() const { return frame_; }
  // The card of one advertisement, or null when it has nothing worth showing (a
  // description of at most 10 characters after trimming and no picture).
  static QWidget* advCard(const AdvModel& adv, QWidget* parent);

 private:
  ResizableLeftMenu* frame_;
  QVBoxLayout* advs_;
};

}  // namespace categories
