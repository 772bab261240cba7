// The schema of a new database, in creation order: 38 tables and 2 indexes.
// There are no migrations; a file of version 1 is opened as it is.
#include "config/database_helper.h"

namespace {
// Every table begins with its local autoincrement id.
QString table(const char* name, const char* columns) {
  return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id INTEGER PRIMARY KEY AUTOINCREMENT, %2)")
      .arg(QLatin1String(name), QString::fromUtf8(columns));
}

// The columns shared by `posts` and `threads`.
constexpr const char* kPostColumns =
    "id_backend INTEGER, name TEXT, search_slug TEXT, content TEXT, image TEXT, serve_url TEXT, "
    "list_image_id TEXT, likes INTEGER, vips INTEGER, sort INTEGER, user_name TEXT, user_id_backend INTEGER, "
    "category_id INTEGER, category_id_backend INTEGER, created_at TEXT DEFAULT CURRENT_TIMESTAMP";
}  // namespace

const QStringList& DatabaseHelper::schemaStatements() {
  static const QStringList statements = {
      table("categories",
            "id_backend INTEGER, name TEXT, search_slug TEXT, url TEXT, description TEXT, content TEXT, image TEXT, "
            "enable_post INTEGER, parent_id INTEGER, parent_id_backend INTEGER"),
      table("posts", kPostColumns),
      table("postvips",
            "id_backend INTEGER, name TEXT, search_slug TEXT, content TEXT, image TEXT, serve_url TEXT, "
            "list_thumb_id TEXT, list_image_id TEXT, post_id INTEGER, post_id_backend INTEGER, user_name TEXT, "
            "user_id_backend INTEGER, created_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("threads", kPostColumns),
      table("comments",
            "id_backend INTEGER, content TEXT, image TEXT, serve_url TEXT, list_image_id TEXT, user_name TEXT, "
            "user_id_backend INTEGER, parent_id INTEGER, parent_id_backend INTEGER, object_id, object_id_backend, "
            "object_model, created_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("advs",
            "id_backend INTEGER, name TEXT, description TEXT, image TEXT, object_model TEXT, object_id TEXT, url TEXT, "
            "serve_url TEXT, start_date TEXT, end_date TEXT, created_at TEXT DEFAULT CURRENT_TIMESTAMP, "
            "updated_at TEXT"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS idx_posts_category_id ON posts(category_id)"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS idx_posts_id_backend ON posts(id_backend)"),
      table("settings",
            "id_backend INTEGER, name TEXT UNIQUE NOT NULL, code TEXT UNIQUE NOT NULL, value TEXT, "
            "type TEXT DEFAULT 'string', description TEXT, rate REAL DEFAULT 1, group_name TEXT"),
      table("friends",
            "id_backend INTEGER, name TEXT, search_slug TEXT, image TEXT, serve_url TEXT, user_name TEXT, "
            "full_name TEXT, status TEXT DEFAULT 'accepted', is_online INTEGER DEFAULT 0, last_active TEXT, "
            "created_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("blocked_users", "user_id INTEGER, blocked_user_id INTEGER, created_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("notifications",
            "title TEXT, message TEXT, type TEXT, data TEXT, is_read INTEGER DEFAULT 0, id_backend INTEGER, "
            "user_id INTEGER NOT NULL, user_id_backend INTEGER, created_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("chat_calls",
            "type TEXT NOT NULL DEFAULT 'voice', status TEXT DEFAULT 'ringing', group_id INTEGER, caller_id INTEGER, "
            "receiver_id INTEGER, started_at TEXT, ended_at TEXT, duration INTEGER DEFAULT 0, signaling_data TEXT, "
            "media_stats TEXT, created_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("folders",
            "id_backend INTEGER, name TEXT UNIQUE, username TEXT, icon TEXT, path TEXT, synced INTEGER DEFAULT 0, "
            "created_at TEXT DEFAULT CURRENT_TIMESTAMP, updated_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("images",
            "id_backend INTEGER, name TEXT, image TEXT, filename TEXT, path TEXT, preview TEXT, mime_type TEXT, "
            "size INTEGER, folder_id INTEGER, folder_id_backend INTEGER, synced INTEGER DEFAULT 0, "
            "created_at TEXT DEFAULT CURRENT_TIMESTAMP, updated_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("pos_users",
            "id_backend INTEGER, name TEXT NOT NULL, username TEXT UNIQUE NOT NULL, email TEXT, password TEXT, "
            "synced INTEGER DEFAULT 0, created_at TEXT DEFAULT CURRENT_TIMESTAMP, "
            "updated_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("pos_groups",
            "id_backend INTEGER, code TEXT UNIQUE, name TEXT, synced INTEGER DEFAULT 0, "
            "created_at TEXT DEFAULT CURRENT_TIMESTAMP, updated_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("pos_group_permissions",
            "id_backend INTEGER, group_id INTEGER, user_id INTEGER, synced INTEGER DEFAULT 0, "
            "created_at TEXT DEFAULT CURRENT_TIMESTAMP, updated_at TEXT DEFAULT CURRENT_TIMESTAMP, "
            "FOREIGN KEY (user_id) REFERENCES pos_users(id) ON DELETE CASCADE, "
            "FOREIGN KEY (group_id) REFERENCES pos_groups(id) ON DELETE CASCADE"),
      table("pos_guests",
            "id_backend INTEGER, name TEXT NOT NULL, name_sort TEXT, search_slug TEXT, description TEXT, "
            "address TEXT, phone TEXT, email TEXT, company_name TEXT, tax_code TEXT, bank_number TEXT, "
            "bank_name TEXT, customer_rating INTEGER DEFAULT 0, synced INTEGER DEFAULT 0, "
            "created_at TEXT DEFAULT CURRENT_TIMESTAMP, updated_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("pos_categories",
            "id_backend INTEGER, name TEXT, search_slug TEXT, description TEXT, image TEXT, synced INTEGER DEFAULT 0, "
            "parent_id INTEGER, parent_id_backend INTEGER, created_at TEXT DEFAULT CURRENT_TIMESTAMP, "
            "updated_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("pos_units",
            "id_backend INTEGER, name TEXT, name_short TEXT, is_default INTEGER DEFAULT 0, synced INTEGER DEFAULT 0, "
            "created_at TEXT DEFAULT CURRENT_TIMESTAMP, updated_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("pos_products",
            "id_backend INTEGER, name TEXT NOT NULL, search_slug TEXT, name_long TEXT, description TEXT, "
            "content TEXT, image TEXT, price_in REAL, price REAL, sku TEXT, alert_quantity INTEGER, "
            "category_id INTEGER, category_id_backend INTEGER, unit_id INTEGER, unit_id_backend INTEGER, "
            "user_id INTEGER, synced INTEGER DEFAULT 0, created_at TEXT DEFAULT CURRENT_TIMESTAMP, "
            "updated_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("pos_product_variants",
            "id_backend INTEGER, name TEXT, search_slug TEXT, sku TEXT, image TEXT, price_in REAL NOT NULL, "
            "price REAL NOT NULL, alert_quantity INTEGER, product_id INTEGER, product_id_backend INTEGER, "
            "created_at TEXT DEFAULT CURRENT_TIMESTAMP, updated_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("pos_product_variant_orders",
            "id_backend INTEGER, price REAL NOT NULL, alert_quantity INTEGER, product_id INTEGER, "
            "product_id_backend INTEGER, variant_id INTEGER, variant_id_backend INTEGER, "
            "UNIQUE(product_id, variant_id)"),
      table("pos_carts",
            "id_backend INTEGER, name TEXT, search_slug TEXT, type TEXT, list_products TEXT, "
            "user_id INTEGER NOT NULL, user_id_backend INTEGER, guest_id INTEGER, guest_id_backend INTEGER, "
            "guest_user_id INTEGER, guest_name TEXT, my_shop TEXT, vat_percent INTEGER, vat_amount REAL, "
            "quantity REAL, total_cost REAL, total REAL, final_total REAL, payment_method TEXT, "
            "payment_content TEXT, invoice_no TEXT, invoice_code TEXT, invoice_number TEXT, "
            "status TEXT DEFAULT 'pending', shipping_status TEXT DEFAULT 'pending', note TEXT, "
            "paid_at TEXT DEFAULT CURRENT_TIMESTAMP, synced INTEGER DEFAULT 0, "
            "created_at TEXT DEFAULT CURRENT_TIMESTAMP, updated_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("pos_cart_items",
            "id_backend INTEGER, cart_id INTEGER NOT NULL, cart_id_backend INTEGER, product_id INTEGER, "
            "product_id_backend INTEGER, variant_id INTEGER, variant_id_backend INTEGER, quick_product_id INTEGER, "
            "name TEXT, sku TEXT, search_slug TEXT, image TEXT, type TEXT, price_in REAL, price REAL, "
            "discount REAL, quantity INTEGER, total INTEGER, total_cost REAL, options TEXT, unit_name TEXT, "
            "cart_total_final REAL, is_stock_deducted INTEGER DEFAULT 0, synced INTEGER DEFAULT 0, "
            "created_at TEXT DEFAULT CURRENT_TIMESTAMP, updated_at TEXT DEFAULT CURRENT_TIMESTAMP, "
            "FOREIGN KEY (cart_id) REFERENCES pos_carts(id) ON DELETE CASCADE"),
      table("pos_cart_orders",
            "id_backend INTEGER, name TEXT, search_slug TEXT, type TEXT, list_products TEXT, guest_id INTEGER, "
            "guest_id_backend INTEGER, guest_user_id INTEGER, total REAL, payment_method TEXT, "
            "payment_content TEXT, status TEXT DEFAULT 'pending', note TEXT, "
            "paid_at TEXT DEFAULT CURRENT_TIMESTAMP, synced INTEGER DEFAULT 0, "
            "created_at TEXT DEFAULT CURRENT_TIMESTAMP, updated_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("pos_cart_item_orders",
            "id_backend INTEGER, cart_id INTEGER NOT NULL, cart_id_backend INTEGER, product_id INTEGER, "
            "product_id_backend INTEGER, variant_id INTEGER, variant_id_backend INTEGER, name TEXT, sku TEXT, "
            "search_slug TEXT, image TEXT, type TEXT, price REAL, discount REAL, quantity INTEGER, total INTEGER, "
            "options TEXT, unit_name TEXT, cart_total_final REAL, is_stock_deducted INTEGER DEFAULT 0, "
            "synced INTEGER DEFAULT 0, created_at TEXT DEFAULT CURRENT_TIMESTAMP, "
            "updated_at TEXT DEFAULT CURRENT_TIMESTAMP, "
            "FOREIGN KEY (cart_id) REFERENCES pos_cart_orders(id) ON DELETE CASCADE"),
      table("pos_inventory_movements",
            "id_backend INTEGER, sku TEXT, product_id INTEGER, product_id_backend INTEGER, variant_id INTEGER, "
            "variant_id_backend INTEGER, quantity INTEGER, type TEXT, reason TEXT, user_id INTEGER, "
            "synced INTEGER DEFAULT 0, created_at TEXT DEFAULT CURRENT_TIMESTAMP, "
            "updated_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("pos_inventory_logs",
            "id_backend INTEGER, product_id INTEGER NOT NULL, product_id_backend INTEGER, "
            "variant_id INTEGER NOT NULL, variant_id_backend INTEGER, quantity INTEGER, quantity_old INTEGER, "
            "quantity_new INTEGER, type TEXT, note TEXT, reference_type TEXT, reference_id INTEGER, "
            "reference_id_backend INTEGER, synced INTEGER DEFAULT 0, created_at TEXT DEFAULT CURRENT_TIMESTAMP, "
            "updated_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("pos_bills",
            "id_backend INTEGER, cart_id INTEGER, cart_id_backend INTEGER, guest_id INTEGER, "
            "guest_id_backend INTEGER, name TEXT, cart_name TEXT, item_products TEXT, vat_percent INTEGER, "
            "vat_amount INTEGER, total REAL, final_total INTEGER, payment_method TEXT, payment_content TEXT, "
            "reason TEXT, date_in DATE, user_id INTEGER, invoice_loai TEXT, invoice_no TEXT, invoice_code TEXT, "
            "invoice_number TEXT, ma_cq_thue TEXT, ma_don_hang TEXT, ma_tra_cuu TEXT, seller TEXT, buyer TEXT, "
            "qrcode_content TEXT, synced INTEGER DEFAULT 0, invoice_created TEXT, date TEXT, signature TEXT, "
            "signature_date TEXT, type TEXT NOT NULL CHECK(type IN ('in', 'out', 'adjustment')), status TEXT, "
            "created_at TEXT DEFAULT CURRENT_TIMESTAMP, updated_at TEXT DEFAULT CURRENT_TIMESTAMP, "
            "FOREIGN KEY (cart_id) REFERENCES pos_carts(id) ON DELETE CASCADE"),
      table("pos_expenses",
            "id_backend INTEGER, name TEXT NOT NULL, category_id INTEGER, search_slug TEXT, type TEXT, "
            "quantity REAL, amount REAL NOT NULL, vat_amount REAL, total REAL, payment_method TEXT, "
            "payment_content TEXT, status TEXT DEFAULT 'pending', note TEXT, "
            "paid_at TEXT DEFAULT CURRENT_TIMESTAMP, synced INTEGER DEFAULT 0, "
            "created_at TEXT DEFAULT CURRENT_TIMESTAMP, updated_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("pos_deliveries",
            "id_backend INTEGER, name TEXT, search_slug TEXT, description TEXT, api_url TEXT, api_key TEXT, "
            "api_secret TEXT, api_password TEXT, is_default INTEGER DEFAULT 0, synced INTEGER DEFAULT 0, "
            "created_at TEXT DEFAULT CURRENT_TIMESTAMP, updated_at TEXT DEFAULT CURRENT_TIMESTAMP, "
            "credential_ref TEXT"),
      table("pos_shippings",
            "id_backend INTEGER, carrier TEXT, cart_id INTEGER NOT NULL, cart_id_backend INTEGER, type TEXT, "
            "quantity REAL, total REAL, payment_method TEXT, payment_content TEXT, status TEXT DEFAULT 'pending', "
            "note TEXT, paid_at TEXT DEFAULT CURRENT_TIMESTAMP, synced INTEGER DEFAULT 0, "
            "created_at TEXT DEFAULT CURRENT_TIMESTAMP, updated_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("pos_invoice_templates",
            "id_backend INTEGER, name TEXT, header TEXT, body TEXT, footer TEXT, logo_url TEXT, "
            "is_default INTEGER DEFAULT 0, created_at TEXT DEFAULT CURRENT_TIMESTAMP, "
            "updated_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("pos_page_friendly_urls",
            "id_backend INTEGER, url TEXT UNIQUE NOT NULL, header TEXT, body TEXT, footer TEXT, logo_url TEXT, "
            "user_id INTEGER, page_id INTEGER, action TEXT, created_at TEXT DEFAULT CURRENT_TIMESTAMP, "
            "updated_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("pos_settings",
            "name TEXT UNIQUE NOT NULL, value TEXT, type TEXT DEFAULT 'string', description TEXT, "
            "synced INTEGER DEFAULT 0, user_id INTEGER, created_at DATETIME DEFAULT (datetime('now','localtime')), "
            "updated_at TEXT DEFAULT CURRENT_TIMESTAMP"),
      table("print_templates",
            "id_backend INTEGER, name TEXT NOT NULL, type TEXT DEFAULT 'label', description TEXT, width INTEGER, "
            "height INTEGER, \"row\" INTEGER, \"column\" INTEGER, config TEXT, is_default INTEGER DEFAULT 0, "
            "synced INTEGER DEFAULT 0, user_id INTEGER, created_at DATETIME DEFAULT (datetime('now','localtime')), "
            "updated_at DATETIME DEFAULT CURRENT_TIMESTAMP"),
      table("file_medias",
            "id_backend INTEGER, name TEXT, filename TEXT, mime_type TEXT, image TEXT, image_url TEXT, "
            "synced INTEGER DEFAULT 0"),
      table("media_relations",
            "id_backend INTEGER, media_id INTEGER NOT NULL, object_model TEXT NOT NULL, object_id INTEGER NOT NULL, "
            "synced INTEGER DEFAULT 0, FOREIGN KEY (media_id) REFERENCES file_medias(id) ON DELETE CASCADE"),
  };
  return statements;
}

const QStringList& DatabaseHelper::lookupIndexStatements() {
  static const QStringList statements = {
      // A product's stock rows by variant, with their quantity: the till reads the stock of
      // every product a keyword finds from this index alone. It replaces the narrower
      // index on (product_id, variant_id) that older files carry.
      QStringLiteral("DROP INDEX IF EXISTS lookup_pos_inventory_movements_product_variant"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_inventory_movements_stock "
                     "ON pos_inventory_movements(product_id, variant_id, quantity)"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_inventory_movements_variant "
                     "ON pos_inventory_movements(variant_id)"),
      // The stock list ordered by quantity reads its page from this index (ties newest
      // first, by id) instead of sorting every stock row; the stock history of one day
      // tests this very expression.
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_inventory_movements_quantity "
                     "ON pos_inventory_movements(quantity)"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_inventory_logs_day "
                     "ON pos_inventory_logs(date(created_at))"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_cart_items_cart ON pos_cart_items(cart_id)"),
      // The sales list and its sums: a customer's sales, and the period conditions, which
      // test these very expressions of created_at (a month of a year, a day or a range of
      // days), so a period reads its own sales instead of every sale of the shop.
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_carts_guest ON pos_carts(guest_id)"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_carts_year_month "
                     "ON pos_carts(strftime('%Y', created_at), strftime('%m', created_at))"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_carts_day ON pos_carts(date(created_at))"),
      // The sums of every sale (of one status) read this narrow index instead of the wide
      // rows. Its leading column is no filter, so it never decides the order of a list.
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_carts_sums "
                     "ON pos_carts(total, vat_amount, final_total, total_cost, status)"),
      // Expenses and invoices are read by the same period expressions as the sales, and
      // the invoice sums of one type (or of every type) read a narrow covering index.
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_expenses_year_month "
                     "ON pos_expenses(strftime('%Y', created_at), strftime('%m', created_at))"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_expenses_day ON pos_expenses(date(created_at))"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_bills_year_month "
                     "ON pos_bills(strftime('%Y', created_at), strftime('%m', created_at))"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_bills_sums "
                     "ON pos_bills(type, total, vat_amount, final_total)"),
      // The invoice list pages newest first; a range of days (of one type) sorts its page
      // on these index entries alone.
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_bills_created ON pos_bills(created_at)"),
      // A sale's invoice; deleting a sale deletes its invoices through this (a pass over
      // every invoice per deleted sale without it).
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_bills_cart ON pos_bills(cart_id)"),
      // An order's lines and a picture's links, likewise: deleting orders or pictures
      // deletes these through them.
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_cart_item_orders_cart ON pos_cart_item_orders(cart_id)"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_media_relations_media ON media_relations(media_id)"),
      // Every invoice an import reads is looked for by its tax authority's code first.
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_bills_tax_authority_code ON pos_bills(ma_cq_thue)"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_bills_day_type "
                     "ON pos_bills(date(created_at), type, created_at)"),
      // Scanned codes and records coming back from the server are found by these.
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_products_sku ON pos_products(sku)"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_products_id_backend ON pos_products(id_backend)"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_product_variants_product "
                     "ON pos_product_variants(product_id)"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_product_variants_id_backend "
                     "ON pos_product_variants(id_backend)"),
      // The full download matches each downloaded customer and sale by its server id.
      // Only rows that have one: most sales are the till's own, and an index counting
      // their NULLs would tell the planner that scanning the table is as good.
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_guests_server_id ON pos_guests(id_backend) "
                     "WHERE id_backend IS NOT NULL"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_carts_server_id ON pos_carts(id_backend) "
                     "WHERE id_backend IS NOT NULL"),
      // The server's invoice list finds each record's row by its server id.
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_pos_bills_server_id ON pos_bills(id_backend) "
                     "WHERE id_backend IS NOT NULL"),
      // The community cache: a post's comments and sub-posts by its local id, and
      // downloaded ones matched by server id (a download of thousands of comments would
      // otherwise scan every comment once per comment).
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_comments_object ON comments(object_id)"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_comments_id_backend ON comments(id_backend)"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_postvips_post ON postvips(post_id)"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS lookup_postvips_id_backend ON postvips(id_backend)"),
  };
  return statements;
}
