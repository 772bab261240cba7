/*
 * Builds the reusable parts of list rows and the search bar above a list. ListSearchBar delays a
 * search with a single-shot timer, so that `searched` is emitted once per pause or Enter. Each
 * ListRowParts function creates a widget parented to the given one, except editPanel, which has no
 * parent. Colours are set through palettes and fonts rather than style sheets, except for the one
 * edit panel. Ratings are clamped to 0..5 before their stars are added.
 */
#include "modules/pos/widgets/list_row_parts.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/translations.h"
#include "ui/ui_helpers.h"

ListSearchBar::ListSearchBar(const QString& labelKey, const QString& addTooltipKey, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 6);
  column->setSpacing(2);
  auto* label = new QLabel(translate(labelKey), this);
  label->setStyleSheet(QStringLiteral("color: #616161; font-size: 12px;"));
  column->addWidget(label);
  auto* row = new QHBoxLayout;
  if (!addTooltipKey.isEmpty()) {
    add_ = ListRowParts::iconButton(AppIcon::AddCircle, QColor(0x21, 0x96, 0xf3), addTooltipKey, "addButton", this);
    row->addWidget(add_);
  }
  field_ = new QLineEdit(this);
  field_->setObjectName(QStringLiteral("searchLineEdit"));
  field_->setPlaceholderText(translate(QStringLiteral("input_keywork_search")));
  field_->setMinimumHeight(36);
  row->addWidget(field_, 1);
  search_ = ListRowParts::iconButton(AppIcon::Search, QColor(0x42, 0x42, 0x42), QStringLiteral("search"), "searchButton", this);
  row->addWidget(search_);
  column->addLayout(row);
  // Restarted on each textEdited signal: "ab" typed 100 ms apart emits once, 300 ms after the "b".
  // textEdited comes only from user edits, so a setText call from code starts no search.
  pause_ = new QTimer(this);
  pause_->setSingleShot(true);
  pause_->setInterval(kPauseMs);
  connect(pause_, &QTimer::timeout, this, [this] { Q_EMIT searched(field_->text()); });
  connect(field_, &QLineEdit::textEdited, pause_, qOverload<>(&QTimer::start));
  connect(field_, &QLineEdit::returnPressed, this, [this] {
    // Stopping the timer first keeps Enter from being followed by a second, identical search when
    // the pause ends.
    pause_->stop();
    Q_EMIT searched(field_->text());
  });
}

void ListSearchBar::cancelPending() { pause_->stop(); }

namespace ListRowParts {

QFuture<bool> confirmDelete(QWidget* context, qsizetype count) {
  // With count 3 this gives the translated "delete", then " 3 ", then the translated "items", then
  // "?".
  const QString content = translate(QStringLiteral("delete")) + QStringLiteral(" %1 ").arg(count) +
                          translate(QStringLiteral("items")) + QStringLiteral("?");
  return UIHelpers::showConfirmDialog(context, content, QStringLiteral("delete_confirmation_text"), QStringLiteral("cancel"),
                                      QStringLiteral("agree"));
}

namespace {
// The id in a disc, painted by the label itself (no style sheet per row).
class IdAvatar : public QLabel {
 public:
  IdAvatar(qint64 id, int size, const QColor& disc, QWidget* parent)
      : QLabel(QString::number(id), parent), disc_(disc) {
    setObjectName(QStringLiteral("idAvatar"));
    setAlignment(Qt::AlignCenter);
    setFixedSize(size, size);
  }

 protected:
  // The disc painter is closed in its own scope before the base class paints, so the number lands
  // on top of the disc and no two painters are open on the widget at once.
  void paintEvent(QPaintEvent* event) override {
    {
      QPainter p(this);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::NoPen);
      p.setBrush(disc_);
      // The ellipse fills the whole fixed square, so the disc's diameter equals `size`.
      p.drawEllipse(QRectF(rect()));
    }
    QLabel::paintEvent(event);
  }

 private:
  QColor disc_;
};
}  // namespace

QLabel* idAvatar(qint64 id, QWidget* parent) {
  QLabel* avatar = idDisc(id, 36, QColor(0xbb, 0xde, 0xfb), parent);
  setTextColor(avatar, QColor(0x0d, 0x47, 0xa1), true);
  return avatar;
}

QLabel* idDisc(qint64 id, int size, const QColor& disc, QWidget* parent) { return new IdAvatar(id, size, disc, parent); }

QWidget* leadingMark(bool selecting, bool selected, qint64 id, QWidget* parent, std::function<void()> onToggle) {
  // clicked, unlike toggled, fires only on user clicks, so setChecked here or from markSelection
  // never calls onToggle.
  if (!selecting) return idAvatar(id, parent);
  auto* check = new QCheckBox(parent);
  check->setObjectName(QStringLiteral("selectCheckBox"));
  check->setChecked(selected);
  // The check box is the connection's context, so the connection ends when the box is deleted.
  QObject::connect(check, &QCheckBox::clicked, check, [onToggle = std::move(onToggle)] { onToggle(); });
  return check;
}

QToolButton* iconButton(AppIcon icon, const QColor& color, const QString& tooltipKey, const char* name, QWidget* parent,
                        int iconSize) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setIcon(AppIcons::icon(icon, color));
  button->setIconSize(QSize(iconSize, iconSize));
  button->setToolTip(translate(tooltipKey));
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

QFrame* divider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  // A plain frame line is drawn in the palette's foreground, so the text colour also colours the
  // line.
  setTextColor(line, QColor(0xe0, 0xe0, 0xe0));
  return line;
}

void setTextColor(QWidget* widget, const QColor& color, bool bold) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::ButtonText, color);
  palette.setColor(QPalette::Text, color);
  widget->setPalette(palette);
  // When bold is false the font is left as it is, so an earlier bold is not cleared.
  if (bold) {
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
  }
}

void setCaption(QWidget* label) {
  setTextColor(label, QColor(0x75, 0x75, 0x75));
  QFont font = label->font();
  font.setPixelSize(12);
  label->setFont(font);
}

// `row` is an out-parameter set to the panel's layout, and the caller adds widgets to it. The
// panel has no parent until the caller places it.
QWidget* editPanel(QHBoxLayout*& row) {
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("editPanel"));
  // A plain QWidget paints a style-sheet background only with this attribute set.
  panel->setAttribute(Qt::WA_StyledBackground);
  // One panel at a time opens, so its style sheet costs nothing the list pays per card.
  panel->setStyleSheet(QStringLiteral("#editPanel { background: #f5f5f5; border-radius: 4px; }"));
  row = new QHBoxLayout(panel);
  row->setContentsMargins(8, 4, 8, 4);
  return panel;
}

void makeLinkButton(QPushButton* button, const QColor& color) {
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  setTextColor(button, color);
}

// For example, -2 gives 0, 3 gives 3 and 7 gives 5.
int shownStars(int rating) { return qBound(0, rating, 5); }

void addRatingStars(QHBoxLayout* row, int rating, int size, QWidget* parent) {
  // One pixmap is rendered and set on every star label.
  const QPixmap star = AppIcons::pixmap(AppIcon::Star, QColor(0xff, 0xc1, 0x07), size);
  for (int i = 0; i < shownStars(rating); ++i) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("ratingStar"));
    label->setPixmap(star);
    row->addWidget(label);
  }
}

}  // namespace ListRowParts
