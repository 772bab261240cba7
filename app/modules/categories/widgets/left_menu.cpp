/*
 * Builds the category menu from CategoryMenuViewModel's tree. LeftMenu turns each node, through
 * the recursive rowFor, into a LeafRow when it has no children or a MiniExpansionTile that holds
 * its child rows in a body it can open and close. Open state lives in the view model, keyed by
 * server id; each tile listens to the view model's change signal and syncs its header, arrow and
 * body. LeftMenu also redraws on every change but rebuilds its rows only when the tree differs
 * from the one shown, and its update button downloads the tree through ApiLoadViewModel and
 * reloads it.
 */
#include "modules/categories/widgets/left_menu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QTransform>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "config/translations.h"
#include "modules/categories/viewmodels/api_load_view_model.h"
#include "modules/categories/viewmodels/category_menu_view_model.h"
#include "ui/app_icons.h"
#include "ui/busy_indicator.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace categories {

namespace {
const QColor kIconColor(0x60, 0x7d, 0x8b);  // blue grey

QLabel* icon(int size, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setPixmap(AppIcons::pixmap(AppIcon::Category, kIconColor, size));
  label->setFixedSize(size, size);
  return label;
}

// Cuts the name with "…" to the width it gets.
class ElidingName : public QLabel {
 public:
  // The Ignored horizontal policy lets the label shrink below its text; the full name stays in
  // full_ and in the tooltip.
  ElidingName(const QString& text, bool medium, QWidget* parent) : QLabel(parent), full_(text) {
    setObjectName(QStringLiteral("categoryName"));
    setStyleSheet(QStringLiteral("font-size: 12px;%1").arg(medium ? QStringLiteral(" font-weight: 500;") : QString()));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setToolTip(text);
    QLabel::setText(text);
  }
  QString fullText() const { return full_; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    // Elided again on every resize from full_, so widening the menu brings back text cut earlier.
    QLabel::setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
    QLabel::resizeEvent(event);
  }

 private:
  QString full_;
};

QString nodeName(const QVariantMap& node) {
  const QString text = node.value(QStringLiteral("name")).toString();
  return text.isEmpty() ? QStringLiteral("No Name") : text;
}

// A leaf: tapping it opens the category page.
class LeafRow : public QWidget {
 public:
  LeafRow(const QVariantMap& node, int level, CategoryMenuViewModel* vm, QWidget* parent)
      : QWidget(parent), node_(node), vm_(vm) {
    setObjectName(QStringLiteral("categoryLeafRow"));
    setFixedHeight(28);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    // Example: the indent is 8 px for a root, 24 px at level 1 and 40 px at level 2.
    row->setContentsMargins(level * 16 + 8, 0, 8, 0);
    row->setSpacing(6);
    // Roots get a 14 px icon, deeper rows 10 px.
    row->addWidget(icon(level == 0 ? 14 : 10, this));
    row->addWidget(new ElidingName(nodeName(node), false, this), 1);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    // The local id is reported first; the view model only notifies, so the tiles resync and
    // LeftMenu redraws without rebuilding, as the tree is unchanged.
    if (vm_) vm_->setLastClickedCategory(node_.value(QStringLiteral("id")));
    if (Navigator* nav = Navigator::of(this)) nav->pushNamed(QStringLiteral("/category_detail"), node_);
  }

 private:
  QVariantMap node_;
  QPointer<CategoryMenuViewModel> vm_;
};
}  // namespace

MiniExpansionTile::MiniExpansionTile(const QString& title, const QList<QWidget*>& children, int leadingSize, int indent,
                                     const QVariant& idBackend, CategoryMenuViewModel* vm, QWidget* parent)
    : QWidget(parent), idBackend_(idBackend.isNull() ? QVariant(0) : idBackend), vm_(vm) {
  setObjectName(QStringLiteral("categoryTile"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  header_ = new QWidget(this);
  header_->setObjectName(QStringLiteral("categoryTileHeader"));
  header_->setAttribute(Qt::WA_StyledBackground);
  header_->setFixedHeight(32);
  header_->setCursor(Qt::PointingHandCursor);
  // Clicks on the header are caught in eventFilter rather than through a signal.
  header_->installEventFilter(this);
  auto* row = new QHBoxLayout(header_);
  row->setContentsMargins(indent, 0, 8, 0);
  row->setSpacing(6);
  row->addWidget(icon(leadingSize, header_));
  row->addWidget(new ElidingName(title, true, header_), 1);
  arrow_ = new QLabel(header_);
  arrow_->setFixedSize(14, 14);
  row->addWidget(arrow_);
  column->addWidget(header_);

  body_ = new QWidget(this);
  body_->setObjectName(QStringLiteral("categoryTileBody"));
  auto* rows = new QVBoxLayout(body_);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  // Each child gets a 1 px divider above it, the first one included, which separates it from the
  // header.
  for (QWidget* child : children) {
    auto* divider = new QFrame(body_);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
    rows->addWidget(divider);
    // Rows arrive without a parent from rowFor; the body takes ownership of them here.
    child->setParent(body_);
    rows->addWidget(child);
  }
  column->addWidget(body_);

  animation_ = new QVariantAnimation(this);
  animation_->setDuration(200);
  connect(animation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { body_->setMaximumHeight(value.toInt()); });
  connect(animation_, &QVariantAnimation::finished, this, [this] {
    // After opening, the limit is lifted so later size changes of the children still fit; after
    // closing, the body is hidden.
    if (open_) body_->setMaximumHeight(QWIDGETSIZE_MAX);
    else body_->hide();
  });
  if (vm_) connect(vm_, &ViewModel::changed, this, [this] { sync(true); });
  // The first sync runs without animation and so always applies the state directly.
  sync(false);
}

void MiniExpansionTile::sync(bool animate) {
  const bool open = vm_ && vm_->isExpanded(idBackend_);
  // With animation, a change in the view model that does not touch this tile leaves open == open_,
  // so only the header style and the arrow are set again.
  const bool changed = open != open_ || !animate;
  open_ = open;
  header_->setStyleSheet(open ? QStringLiteral("#categoryTileHeader { background: rgba(33, 150, 243, 26); }")
                              : QStringLiteral("#categoryTileHeader { background: transparent; }"));
  // The icon is turned half a turn, and by kOpenTurn more while open; turning by an angle that is
  // not a multiple of 90 degrees enlarges the pixmap, so it is scaled back to 14 px.
  QPixmap arrow = AppIcons::pixmap(AppIcon::Back, kIconColor, 14).transformed(QTransform().rotate(180));
  if (open) arrow = arrow.transformed(QTransform().rotateRadians(kOpenTurn), Qt::SmoothTransformation);
  arrow_->setPixmap(arrow.scaled(14, 14, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  if (!changed) return;
  // Stopping a running animation keeps it from setting heights for the previous state.
  animation_->stop();
  if (!animate) {
    body_->setVisible(open);
    body_->setMaximumHeight(open ? QWIDGETSIZE_MAX : 0);
    return;
  }
  // Shown before measuring, so a closing body starts from its current height and an opening one
  // from 0 up to its size hint.
  body_->show();
  const int full = body_->sizeHint().height();
  animation_->setStartValue(open ? 0 : body_->height());
  animation_->setEndValue(open ? full : 0);
  animation_->start();
}

bool MiniExpansionTile::eventFilter(QObject* watched, QEvent* event) {
  if (watched == header_ && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (vm_) vm_->toggleExpanded(idBackend_);
    // The click is consumed here so the header does nothing else with it.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

LeftMenu::LeftMenu(CategoryMenuViewModel* menu, ApiLoadViewModel* api, QWidget* parent)
    : QWidget(parent), vm_(menu), api_(api) {
  setObjectName(QStringLiteral("categoryLeftMenu"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#categoryLeftMenu { background: white; }"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 4, 0, 0);
  column->setSpacing(2);

  update_ = new QPushButton(translate(QStringLiteral("update")), this);
  update_->setObjectName(QStringLiteral("categoryUpdateButton"));
  update_->setStyleSheet(QStringLiteral("font-size: 12px;"));
  // The spinner sits centred inside the button; showUpdating clears the text so the spinner shows
  // alone.
  auto* spinnerRow = new QHBoxLayout(update_);
  spinnerRow->setContentsMargins(0, 0, 0, 0);
  updateSpinner_ = new BusyIndicator(14, 2, QColor(0x60, 0x7d, 0x8b), update_);
  spinnerRow->addWidget(updateSpinner_, 0, Qt::AlignCenter);
  updateSpinner_->hide();
  connect(update_, &QPushButton::clicked, this, &LeftMenu::updateFromServer);
  column->addWidget(update_);

  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("categoryMenuProgress"));
  // A range of 0 to 0 makes the bar an endless busy indicator.
  progress_->setRange(0, 0);
  progress_->setTextVisible(false);
  progress_->setFixedHeight(2);
  progress_->hide();
  column->addWidget(progress_);

  empty_ = new QLabel(QStringLiteral("Không có dữ liệu"), this);
  empty_->setObjectName(QStringLiteral("categoryMenuEmpty"));
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setWordWrap(true);
  empty_->setStyleSheet(QStringLiteral("font-size: 12px;"));
  column->addWidget(empty_, 1);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("categoryMenuRows"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget(scroll_);
  rows_ = new QVBoxLayout(content);
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_->setSpacing(0);
  // The stretch stays last; redraw removes every item before it and inserts new rows ahead of it.
  rows_->addStretch(1);
  scroll_->setWidget(content);
  column->addWidget(scroll_, 1);

  if (vm_) connect(vm_, &ViewModel::changed, this, &LeftMenu::redraw);
  redraw();
  // The tree is read once the page is up, unless the route has read it already.
  QTimer::singleShot(0, this, [this] {
    if (vm_ && vm_->categories.isEmpty()) vm_->loadCategories();
  });
}

void LeftMenu::setMenuWidth(int width) {
  width_ = width;
  setFixedWidth(width);
}

QWidget* LeftMenu::rowFor(const QVariantMap& node, int level, QSet<qint64>& seen) {
  const QVariant id = node.value(QStringLiteral("id"));
  // Nodes are deduplicated by local id in depth-first order: a category with id 5 under two
  // parents is drawn only under the first. A node without an id is never skipped.
  if (!id.isNull() && seen.contains(id.toLongLong())) return nullptr;
  if (!id.isNull()) seen.insert(id.toLongLong());
  const QVariantList children = node.value(QStringLiteral("children")).toList();
  // Only a node with an empty children list becomes a leaf; one whose children were all drawn
  // earlier still becomes a tile with an empty body.
  if (children.isEmpty()) return new LeafRow(node, level, vm_, nullptr);
  QList<QWidget*> rows;
  for (const QVariant& child : children)
    if (QWidget* row = rowFor(child.toMap(), level + 1, seen)) rows.append(row);
  // The tile is made without a parent; the caller or the enclosing tile takes it over.
  return new MiniExpansionTile(nodeName(node), rows, level == 0 ? 14 : 10, level * 16 + 8,
                               node.value(QStringLiteral("id_backend")), vm_, nullptr);
}

void LeftMenu::redraw() {
  // While the tree is being read the rows area stays visible even if the tree is empty, so the
  // empty label does not flash.
  const bool loading = vm_ && vm_->isLoading();
  progress_->setVisible(loading);
  const QVariantList categories = vm_ ? vm_->categories : QVariantList();
  const bool showRows = !categories.isEmpty() || loading;
  empty_->setVisible(!showRows);
  scroll_->setVisible(showRows);
  // Rows are rebuilt only for a new tree; opening a branch is the tile's own business.
  if (built_ && categories == shown_) return;
  // built_ forces the first build: the first tree and the default shown_ may both be empty and so
  // compare equal.
  built_ = true;
  shown_ = categories;
  // count() > 1 keeps the final stretch; deleting a tile also deletes the child rows it owns.
  while (rows_->count() > 1) {
    QLayoutItem* item = rows_->takeAt(0);
    delete item->widget();
    delete item;
  }
  // One set for all roots, so a category under two roots is drawn once.
  QSet<qint64> seen;
  int at = 0;
  for (const QVariant& node : categories)
    if (QWidget* row = rowFor(node.toMap(), 0, seen)) rows_->insertWidget(at++, row);
}

void LeftMenu::showUpdating(bool updating) {
  updating_ = updating;
  update_->setText(updating ? QString() : translate(QStringLiteral("update")));
  updateSpinner_->setVisible(updating);
}

void LeftMenu::updateFromServer() {
  // updating_ makes a second click during a download do nothing, and without a loader the button
  // does nothing.
  if (updating_ || !api_) return;
  showUpdating(true);
  api_->updateCategoryByApi()
      .then(this,
            [this](const NotifyBack& result) {
              // On a page that is no longer mounted nothing is touched, not even the button state.
              if (!Navigator::isMounted(this)) return;
              // A failed result only resets the button; no message is shown.
              if (result.status && vm_) {
                vm_->loadCategories();
                UIHelpers::showSnackBar(this, true, QStringLiteral("update_category_forum_success"));
              }
              showUpdating(false);
            })
      .onFailed(this, [this] {
        UIHelpers::showSnackBar(this, false, QStringLiteral("update_category"));
        showUpdating(false);
      });
}

}  // namespace categories
