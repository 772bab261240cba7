/*
 * Gathers the route table of every feature module and folds them into one table, built the first
 * time routes() is asked for and shared from then on. tables() lists the module tables. routes()
 * walks that list from first to last, handing each table to mergeRoutes along with an accumulating
 * table, so a module's place in the list is its place in the merge.
 */
#include "modules/route/app_routes.h"

#include "modules/adbs/adbs_routes.h"
#include "modules/advs/advs_routes.h"
#include "modules/categories/categories_routes.h"
#include "modules/chats/chats_routes.h"
#include "modules/comments/comment_routes.h"
#include "modules/connects/connect_routes.h"
#include "modules/forums/posts_routes.h"
#include "modules/forums/threads_routes.h"
#include "modules/galleries/galleries_routes.h"
#include "modules/layouts/layouts_routes.h"
#include "modules/mobiles/mobiles_routes.h"
#include "modules/pages/pages_routes.h"
#include "modules/pos/accountings/accounting_routes.h"
#include "modules/pos/api/pos_api_routes.h"
#include "modules/pos/bills/pos_bill_routes.h"
#include "modules/pos/carts/pos_cart_routes.h"
#include "modules/pos/categories/pos_categories_routes.h"
#include "modules/pos/delivery/pos_delivery_routes.h"
#include "modules/pos/expenses/pos_expense_routes.h"
#include "modules/pos/guest/guest_routes.h"
#include "modules/pos/invoices/pos_invoice_routes.h"
#include "modules/pos/pos/pos_routes.h"
#include "modules/pos/prints/pos_print_routes.h"
#include "modules/pos/products/products_routes.h"
#include "modules/pos/returns/pos_cart_return_routes.h"
#include "modules/pos/settings/pos_setting_routes.h"
#include "modules/pos/stocks/stocks_routes.h"
#include "modules/settings/settings_routes.h"
#include "modules/users/users_routes.h"

QList<RouteTable> AppRoutes::tables() {
  // Order matters: each table is merged after all those before it, so moving a module changes
  // which entry is kept when two modules use the same name.
  return {PagesRoutes::routes(),        SettingsRoutes::routes(),    AdvsRoutes::routes(),
          UsersRoutes::routes(),        AdbsRoutes::routes(),        LayoutsRoutes::routes(),
          ChatsRoutes::routes(),        CategoriesRoutes::routes(),  PostsRoutes::routes(),
          GalleriesRoutes::routes(),    CommentRoutes::routes(),     ConnectRoutes::routes(),
          PosRoutes::routes(),          ProductsRoutes::routes(),    StocksRoutes::routes(),
          PosSettingRoutes::routes(),   GuestRoutes::routes(),       ThreadsRoutes::routes(),
          PosBillRoutes::routes(),      PosApiRoutes::routes(),      MobilesRoutes::routes(),
          PosCartRoutes::routes(),      PosCartReturnRoutes::routes(), PosExpenseRoutes::routes(),
          PosPrintRoutes::routes(),     PosInvoiceRoutes::routes(),  AccountingRoutes::routes(),
          PosCategoriesRoutes::routes(), PosDeliveryRoutes::routes()};
}

const RouteTable& AppRoutes::routes() {
  // A function-local static is initialized exactly once, even when first calls happen at the same
  // time; tables() therefore runs only on the first call, and later calls return the same
  // reference.
  static const RouteTable merged = [] {
    RouteTable all;
    for (const RouteTable& table : tables()) mergeRoutes(all, table);
    return all;
  }();
  return merged;
}
