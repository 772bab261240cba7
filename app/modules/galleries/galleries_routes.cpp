/*
 * Registers the "/gallery" route, which builds a GalleryView from the route's "images" list,
 * starting at "initialIndex", or at 0 when that argument is absent.
 */
#include "modules/galleries/galleries_routes.h"

#include "modules/galleries/views/gallery_view.h"

RouteTable GalleriesRoutes::routes() {
  return {{QStringLiteral("/gallery"), [](RouteContext& ctx) -> QWidget* {
             const QVariant index = ctx.argument(QStringLiteral("initialIndex"));
             return new galleries::GalleryView(ctx.argument(QStringLiteral("images")).toStringList(),
                                               index.isNull() ? 0 : index.toInt());
           }}};
}
