/*
 * Keeps the template list's paging state in hasMore, page, keyword and items. loadDatas resets to
 * page 1 for a keyword, and loadMore appends the next page while hasMore holds. deleteMultiple
 * reloads with the current keyword afterwards. A page shorter than kPageSize ends paging.
 */
#include "modules/pos/prints/viewmodels/list_print_view_model.h"

#include <QDebug>

#include "modules/pos/prints/viewmodels/gen_print_template_viewmodel.h"

void ListPrintViewModel::loadDatas(const std::optional<QString>& newKeyword) {
  keyword = newKeyword.value_or(QString());
  hasMore = true;
  page = 1;
  BusyGuard busy(this);
  try {
    items = PrintTemplateModel::getPage(keyword, 1);
    // A full page keeps hasMore true, so a later loadMore may fetch an empty page before paging
    // stops.
    if (items.size() < PrintTemplateModel::kPageSize) hasMore = false;
  } catch (const std::exception& e) {
    qDebug().noquote() << QStringLiteral("❌ Lỗi loadDatas: ") + QString::fromUtf8(e.what());
    hasMore = false;
  }
}

void ListPrintViewModel::loadMore() {
  if (isLoading() || !hasMore) return;
  BusyGuard busy(this);
  try {
    // page advances only after a successful read, so a failed load asks for the same page the next
    // time.
    const QList<PrintTemplateModel> more = PrintTemplateModel::getPage(keyword, page + 1);
    if (more.size() < PrintTemplateModel::kPageSize) hasMore = false;
    items += more;
    page += 1;
  } catch (const std::exception& e) {
    qDebug().noquote() << QStringLiteral("❌ Lỗi loadMore: ") + QString::fromUtf8(e.what());
  }
}

NotifyBack ListPrintViewModel::deleteMultiple(const QList<qint64>& ids) {
  if (ids.isEmpty()) return NotifyBack::fail(QStringLiteral("select_items_to_delete"));
  try {
    PrintTemplateModel::deleteMultipleByIds(ids);
  } catch (const std::exception& e) {
    return NotifyBack::fail(QStringLiteral("Có lỗi xảy ra: ") + QString::fromUtf8(e.what()));
  }
  // The list reloads only after a successful delete; a failure leaves items untouched.
  loadDatas(keyword);
  return NotifyBack::ok(QStringLiteral("success"));
}

NotifyBack ListPrintViewModel::createSampleTemplates() {
  // A failed write must not pass silently out of the button: the shop keeper is told.
  try {
    return GenPrintTemplateViewmodel::createSampleTemplates();
  } catch (const std::exception& e) {
    return NotifyBack::fail(QStringLiteral("Có lỗi xảy ra: ") + QString::fromUtf8(e.what()));
  }
}
