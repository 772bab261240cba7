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
  if (sheet) {
    result.then(sheet.data(), [sheet](const QVariant&) {
      sheet->QWidget::show();
      sheet->raise();
    });
  }
  return result;
}

}  // namespace GuestSheets
