#include "modules/pos/guest/widgets/sheet_push.h"

#include <QPointer>

#include "ui/bottom_sheet.h"
#include "ui/navigator.h"

namespace GuestSheets {

QFuture<QVariant> pushFrom(QWidget* from, const QString& route, const QVariantMap& arguments) {
  QPointer<BottomSheet> sheet;
  for (QWidget* w = from; w && !sheet; w = w->parentWidget()) sheet = qobject_cast<BottomSheet*>(w);
  if (sheet) sheet->hide();
  QFuture<QVariant> result = Navigator::of(from)->pushNamed(route, arguments);
  if (!sheet) return result;
  // A future takes one continuation: the caller's goes on this one, which brings the
  // sheet back first and hands the screen's answer on (also when the sheet is gone).
  return result.then(QtFuture::Launch::Sync, [sheet](const QVariant& answer) {
    if (sheet) {
      sheet->QWidget::show();
      sheet->raise();
    }
    return answer;
  });
}

}  // namespace GuestSheets
