#pragma once

#include <QColor>
#include <QFuture>
#include <QLabel>
#include <QString>
#include <functional>

#include "modules/pos/widgets/elided_label.h"
#include "ui/app_icons.h"

class QFrame;
class QHBoxLayout;
class QPushButton;
class QLineEdit;
class QTimer;
class QToolButton;

// Small pieces that the rows of every list screen are made of.

// The search row above a list: a label, an add button at the start of the field (object
// name "addButton", tooltip `addTooltipKey`; none when the key is empty), the field
// ("searchLineEdit", hint "input_keywork_search") and a search button at its end
// ("searchButton", tooltip "search"). The typed text is searched once typing pauses for
// kPauseMs (each key restarts the pause), or at once on Enter: a word typed quickly asks
// the list once, not once per letter.
class ListSearchBar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPauseMs = 300;

  ListSearchBar(const QString& labelKey, const QString& addTooltipKey, QWidget* parent = nullptr);
  QLineEdit* field() const { return field_; }
  QToolButton* addButton() const { return add_; }
  QToolButton* searchButton() const { return search_; }
  // Drops a pending search (the field was cleared or replaced by the screen).
  void cancelPending();

 Q_SIGNALS:
  void searched(const QString& text);

 private:
  QLineEdit* field_;
  QToolButton* add_ = nullptr;
  QToolButton* search_;
  QTimer* pause_;
};

namespace ListRowParts {

// The question before deleting the selected rows: "delete N items?" titled
// "delete_confirmation_text" with the buttons "cancel" and "agree".
QFuture<bool> confirmDelete(QWidget* context, qsizetype count);

// The circular avatar at the start of a row, showing the row's local id.
QLabel* idAvatar(qint64 id, QWidget* parent);
// The id in a disc of another size and colour, in the label's own font and text colour.
QLabel* idDisc(qint64 id, int size, const QColor& disc, QWidget* parent);
// The start of a row: in selection mode a check box ("selectCheckBox") showing whether the
// row is selected, whose click calls `onToggle`; otherwise the id avatar.
QWidget* leadingMark(bool selecting, bool selected, qint64 id, QWidget* parent, std::function<void()> onToggle);
// A flat icon button with a translated tooltip; object name `name`.
QToolButton* iconButton(AppIcon icon, const QColor& color, const QString& tooltipKey, const char* name, QWidget* parent,
                        int iconSize = 22);
// The thin grey line between parts of a card.
QFrame* divider(QWidget* parent);
// The light grey rounded panel an opened card shows its actions in ("editPanel"), and
// the row its widgets go into.
QWidget* editPanel(QHBoxLayout*& row);
// Text in `color` (and bold) through the widget's palette and font: cards are many, and a
// style sheet per widget makes each one resolve a style of its own.
void setTextColor(QWidget* widget, const QColor& color, bool bold = false);
// The small grey caption of a card (dates, ids): #757575 at 12 px.
void setCaption(QWidget* label);
// A flat push button that reads as a link in `color`.
void makeLinkButton(QPushButton* button, const QColor& color);
// `rating` amber stars (at most 5; none for 0 or less) added to `row`, each `size` px.
void addRatingStars(QHBoxLayout* row, int rating, int size, QWidget* parent);
// The number of stars a rating shows: 0 to 5.
int shownStars(int rating);

}  // namespace ListRowParts
