#include "modules/pos/bills/pos_bill_routes.h"

#include "modules/pos/bills/viewmodels/add_bill_view_model.h"
#include "modules/pos/bills/viewmodels/api_go_bill_view_model.h"
#include "modules/pos/bills/viewmodels/api_go_vat_view_model.h"
#include "modules/pos/bills/viewmodels/bill_view_model.h"
#include "modules/pos/bills/viewmodels/import_auto_view_model.h"
#include "modules/pos/bills/viewmodels/import_file_view_model.h"
#include "modules/pos/bills/viewmodels/login_view_model.h"
#include "modules/pos/bills/viewmodels/import_pdf_view_model.h"
#include "modules/pos/bills/viewmodels/import_xml_view_model.h"
#include "modules/pos/bills/views/add_screen.h"
#include "modules/pos/bills/views/import_auto_screen.h"
#include "modules/pos/bills/views/index_screen.h"
#include "modules/pos/bills/views/login_screen.h"
#include "modules/pos/products/viewmodels/add_product_view_model.h"

RouteTable PosBillRoutes::routes() {
  RouteTable table;
  table.insert(QStringLiteral("/pos-bill"), [](RouteContext& ctx) -> QWidget* {
    ctx.provide<BillViewModel>();
    ctx.provide<bills::ApiGoBillViewModel>();
    ctx.provide<ImportXmlViewModel>();
    ctx.provide<bills::ImportFileViewModel>();
    ctx.provide<ImportPdfViewModel>();
    // Provided for the route; the screen makes its own for the update action.
    ctx.provide<ApiGoVatViewModel>();
    return new bills::IndexScreen(ctx);
  });
  table.insert(QStringLiteral("/pos-bill-add"), [](RouteContext& ctx) -> QWidget* {
    ctx.provide<AddBillViewModel>();
    ctx.provide<AddProductViewModel>();
    return new bills::AddScreen(ctx);
  });
  table.insert(QStringLiteral("/pos-bill-import-auto"), [](RouteContext& ctx) -> QWidget* {
    ctx.provide<BillViewModel>();
    return new bills::ImportAutoScreen(ctx);
  });
  table.insert(QStringLiteral("/pos-bill-login"), [](RouteContext& ctx) -> QWidget* {
    ctx.provide<BillViewModel>();
    ctx.provide<bills::LoginViewModel>();
    ctx.provide<ImportAutoViewModel>();
    return new bills::LoginScreen(ctx);
  });
  return table;
}
