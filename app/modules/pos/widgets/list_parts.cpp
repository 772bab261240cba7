#include "modules/pos/widgets/list_parts.h"

#include <QCheckBox>
#include <QFrame>
#include <QToolButton>

#include "config/translations.h"
#include "modules/pos/widgets/paged_card_list.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace ListParts {

QToolButton* iconButton(AppIcon icon, const QColor& color, const QString& tooltipKey, const char* name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setIcon(AppIcons::icon(icon, color));
  button->setIconSize(QSize(22, 22));
  button->setToolTip(translate(tooltipKey));
  button->setAutoRaise(true);
  return button;
}

QFrame* verticalDivider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::VLine);
  line->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
  return line;
}

Change changeOf(const QList<qint64>& shown, const QList<qint64>& now, int page, bool rebuildAsked, bool loading) {
  if (rebuildAsked && !loading) return Change::rebuild;
  if (page > 1 && now.size() > shown.size() && now.mid(0, shown.size()) == shown) return Change::append;
  return now == shown ? Change::none : Change::rebuild;
}

void syncCards(PagedCardList* list, const QList<qint64>& shown, const QList<qint64>& now, int page, bool loading,
               bool hasMore, bool& rebuildAsked, const std::function<void()>& rebuild,
               const std::function<void(int from)>& append) {
  switch (changeOf(shown, now, page, rebuildAsked, loading)) {
    case Change::rebuild:
      if (!loading) rebuildAsked = false;
      rebuild();
      break;
    case Change::append:
      append(int(shown.size()));
      break;
    case Change::none:
      break;
  }
  list->setPaging(hasMore, loading);
}

void markSelected(const QList<ExpandableCard*>& cards, const std::function<bool(int)>& isSelected) {
  for (int i = 0; i < cards.size(); ++i) {
    const bool selected = isSelected(i);
    cards[i]->setSelected(selected);
    if (auto* check = cards[i]->findChild<QCheckBox*>(QStringLiteral("selectCheckBox"))) check->setChecked(selected);
  }
}

void onEditResult(QWidget* screen, const QFuture<QVariant>& pushed, const std::function<void()>& reload) {
  QFuture<QVariant>(pushed).then(screen, [screen, reload](const QVariant& result) {
    const auto back = notifyBackOf(result);
    if (!back) return;
    UIHelpers::showSnackBar(screen, *back);
    if (back->status) reload();
  });
}

}  // namespace ListParts
