/*
 * Replaces items with the newest page of templates while a BusyGuard lives for the call, and
 * resets the page to 1.
 */
#include "modules/pos/invoices/viewmodels/index_view_model.h"

#include <QDebug>

#include "config/database_helper.h"

namespace invoices {

void IndexViewModel::loadDatas() {
  BusyGuard busy(this);
  page = 1;
  try {
    items = InvoiceModel::getPage();
  } catch (const std::exception& e) {
    qDebug().noquote() << "❌ Lỗi load carts: " + QString::fromUtf8(e.what());
  }
}

}  // namespace invoices
