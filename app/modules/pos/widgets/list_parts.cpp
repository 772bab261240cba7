/*
 * Shared helpers for list screens: a vertical divider line, the rule for how shown rows must
 * change after new rows arrive, and the handling of an edit screen's answer.
 */
#include "modules/pos/widgets/list_parts.h"

#include <QFrame>

#include "config/translations.h"
#include "ui/navigator.h"
#include "ui/ui_helpers.h"

namespace ListParts {

QFrame* verticalDivider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::VLine);
  line->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
  return line;
}

Change changeOf(const QList<qint64>& shown, const QList<qint64>& now, int page, bool rebuildAsked, bool loading) {
  if (rebuildAsked && !loading) return Change::rebuild;
  // Appends only past page 1, and only when the new keys begin with exactly the shown keys. With
  // shown [3,5] on page 2, now [3,5,8] appends, but [5,3,8] rebuilds.
  if (page > 1 && now.size() > shown.size() && now.mid(0, shown.size()) == shown) return Change::append;
  return now == shown ? Change::none : Change::rebuild;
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
