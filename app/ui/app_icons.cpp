/*
 * Paints each AppIcon with QPainter shapes and symbol text on a 24 by 24 grid, scaled to the
 * requested pixel size. draw() picks the drawing for an icon, with small helpers shared between
 * icons, and drawPixmap() renders it once into a transparent pixmap of a given size and density.
 * AppIcons::pixmap caches those pixmaps by icon, colour, size and density. AppIcons::icon wraps a
 * DrawnIconEngine in a QIcon, cached by icon and colour. The engine asks AppIcons::pixmap for the
 * size and mode it is painted at, so the icons' pictures come from the same cache.
 */
#include "ui/app_icons.h"

#include <cmath>

#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Draws on a 24 by 24 grid.
void drawText(QPainter& p, const QString& text, const QColor& color, int pointSize = 15, bool bold = false) {
  // The size is applied as a pixel size in grid units, so it grows with the icon. After
  // drawPixmap's scale, 15 renders 30 device-independent pixels tall in a 48 px icon.
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(pointSize);
  f.setBold(bold);
  p.setFont(f);
  p.setPen(color);
  // The glyph is centred in the whole grid cell, so symbols of differing widths share the same
  // middle.
  p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, text);
}

void drawCircled(QPainter& p, const QString& text, const QColor& color) {
  // The ring has diameter 20, inset 2 from each edge, so the 2-wide pen still ends 1 unit inside
  // the grid. The symbol is drawn smaller and bold inside it.
  p.setPen(QPen(color, 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(2, 2, 20, 20));
  drawText(p, text, color, 13, true);
}

void drawBag(QPainter& p, const QColor& color) {
  p.setPen(QPen(color, 2));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(4, 8, 16, 13), 2, 2);
  // Qt arc angles are in sixteenths of a degree, so 180 * 16 spans 0 to 180 degrees, the upper
  // half of the ellipse over the bag's top.
  p.drawArc(QRectF(8, 3, 8, 9), 0, 180 * 16);
}

void drawWarehouse(QPainter& p, const QColor& color) {
  p.setPen(QPen(color, 2));
  p.setBrush(Qt::NoBrush);
  QPainterPath roof;
  // The roof is an open two-segment path from (3,10) up to the peak (12,4) and back down to
  // (21,10), meeting the body's top edge at y 10.
  roof.moveTo(3, 10);
  roof.lineTo(12, 4);
  roof.lineTo(21, 10);
  p.drawPath(roof);
  p.drawRect(QRectF(5, 10, 14, 11));
  p.drawLine(QPointF(8, 14), QPointF(16, 14));
  p.drawLine(QPointF(8, 18), QPointF(16, 18));
}

void drawPlusBadge(QPainter& p) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(13);
  f.setBold(true);
  p.setFont(f);
  // The green stays fixed whatever colour was asked for. The glyph sits in the lower-right corner,
  // over the base icon drawn before it.
  p.setPen(QColor(0x2e, 0x7d, 0x32));
  p.drawText(QRectF(12, 10, 12, 14), Qt::AlignCenter, QStringLiteral("+"));
}

void drawCloud(QPainter& p, const QColor& color) {
  QPainterPath cloud;
  cloud.addEllipse(QRectF(3, 10, 8, 8));
  cloud.addEllipse(QRectF(7, 5, 10, 10));
  cloud.addEllipse(QRectF(13, 9, 8, 9));
  cloud.addRect(QRectF(7, 13, 10, 5));
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  // The path's default odd-even fill would leave holes where the shapes overlap. simplified()
  // merges them into one outline that fills solid.
  p.drawPath(cloud.simplified());
}

void drawCircledSign(QPainter& p, const QColor& color, bool plus) {
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawEllipse(QRectF(2, 2, 20, 20));
  // White strokes go over the filled disc. The horizontal bar is always drawn, and `plus` adds the
  // vertical one.
  p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(7, 12), QPointF(17, 12));
  if (plus) p.drawLine(QPointF(12, 7), QPointF(12, 17));
}

void drawChevron(QPainter& p, const QColor& color, bool up) {
  p.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  // Up puts the tip at y 8 with the ends at 15; down mirrors it to tip 16 and ends 9, keeping both
  // near the grid's middle.
  const qreal tip = up ? 8 : 16, base = up ? 15 : 9;
  p.drawPolyline(QPolygonF({QPointF(6, base), QPointF(12, tip), QPointF(18, base)}));
}

void drawArrowTray(QPainter& p, const QColor& color, bool down) {
  p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  // An open tray of three sides with its rim at y 15. The shaft drawn next runs from y 3 down to
  // that rim.
  p.drawPolyline(QPolygonF({QPointF(4, 15), QPointF(4, 20), QPointF(20, 20), QPointF(20, 15)}));
  p.drawLine(QPointF(12, 3), QPointF(12, 15));
  // Down points the head at the tray (tip 15, wings at 10); up points it away (tip 3, wings at 8).
  const qreal tip = down ? 15 : 3, wing = down ? 10 : 8;
  p.drawPolyline(QPolygonF({QPointF(7, wing), QPointF(12, tip), QPointF(17, wing)}));
}

// A filled outline through the given points.
void drawFilled(QPainter& p, std::initializer_list<QPointF> points, const QColor& color) {
  // By point count: a path holding only its first point still counts as empty.
  QPainterPath path;
  for (const QPointF& point : points) path.elementCount() == 0 ? path.moveTo(point) : path.lineTo(point);
  // Closing joins the last point back to the first, so callers list each corner once: three points
  // make the PlayStore triangle.
  path.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPath(path);
}

// A waste bin; `crossed` crosses it out instead of the two slats.
void drawBin(QPainter& p, const QColor& color, bool crossed) {
  p.setPen(QPen(color, 2));
  p.setBrush(Qt::NoBrush);
  // The lid spans x 4 to 20 at y 6, with a shorter handle bar at y 3 above it. The body hangs from
  // the lid line.
  p.drawLine(QPointF(4, 6), QPointF(20, 6));
  p.drawLine(QPointF(9, 3), QPointF(15, 3));
  p.drawRect(QRectF(6, 6, 12, 15));
  // The cross and the two slats share the same band, y 10 to 17, inside the body.
  if (crossed) {
    p.drawLine(QPointF(9, 10), QPointF(15, 17));
    p.drawLine(QPointF(15, 10), QPointF(9, 17));
  } else {
    p.drawLine(QPointF(10, 10), QPointF(10, 17));
    p.drawLine(QPointF(14, 10), QPointF(14, 17));
  }
}

// Expects a painter already scaled to the grid with antialiasing set. Cases that set no brush rely
// on a fresh painter's default of none, which holds because drawPixmap opens a new painter for
// each call.
void draw(QPainter& p, AppIcon which, const QColor& c) {
  switch (which) {
    case AppIcon::CheckCircle: return drawCircled(p, QStringLiteral("✓"), c);
    case AppIcon::Error: return drawCircled(p, QStringLiteral("!"), c);
    case AppIcon::Question: return drawCircled(p, QStringLiteral("?"), c);
    case AppIcon::Hand: {
      p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
      // Four fingers at x 7, 10.5, 14 and 17.5 rise from y 13. The outer two stop at 6 and the
      // middle two reach 4, over a rounded palm.
      for (int i = 0; i < 4; ++i) p.drawLine(QPointF(7 + i * 3.5, 13), QPointF(7 + i * 3.5, 4 + (i == 0 || i == 3 ? 2 : 0)));
      p.drawRoundedRect(QRectF(6, 12, 12, 9), 3, 3);
      return;
    }
    case AppIcon::NotePencil: return drawText(p, QStringLiteral("✎"), c, 18);
    case AppIcon::Lock:
      p.setPen(QPen(c, 2));
      p.setBrush(Qt::NoBrush);
      // The shackle's upper half arc runs from y 3. Short straight legs from 9 to 11 join it to
      // the filled body.
      p.drawArc(QRectF(7, 3, 10, 12), 0, 180 * 16);
      p.drawLine(QPointF(7, 9), QPointF(7, 11));
      p.drawLine(QPointF(17, 9), QPointF(17, 11));
      p.setBrush(c);
      p.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
      return;
    case AppIcon::Send: return drawText(p, QStringLiteral("➤"), c, 17);
    case AppIcon::ArrowDown: return drawText(p, QStringLiteral("↓"), c, 18, true);
    case AppIcon::ArrowUp: return drawText(p, QStringLiteral("↑"), c, 18, true);
    case AppIcon::Money: return drawText(p, QStringLiteral("$"), c, 18, true);
    case AppIcon::Bag: return drawBag(p, c);
    // The badge is drawn after the bag so it sits on top. The warehouse variant below does the
    // same.
    case AppIcon::BagAdd: drawBag(p, c); return drawPlusBadge(p);
    case AppIcon::Warehouse: return drawWarehouse(p, c);
    case AppIcon::WarehouseAdd: drawWarehouse(p, c); return drawPlusBadge(p);
    case AppIcon::List: return drawText(p, QStringLiteral("☰"), c, 18);
    case AppIcon::Gear: return drawText(p, QStringLiteral("⚙"), c, 19);
    case AppIcon::Close: return drawText(p, QStringLiteral("✕"), c, 17, true);
    case AppIcon::More: return drawText(p, QStringLiteral("⋮"), c, 20, true);
    case AppIcon::CheckBox: return drawText(p, QStringLiteral("☑"), c, 18);
    case AppIcon::SelectAll:
      // Two squares offset by 4 overlap in the middle, where the small bold tick lands, centred on
      // the grid.
      p.setPen(QPen(c, 1.6));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(3, 3, 14, 14));
      p.drawRect(QRectF(7, 7, 14, 14));
      return drawText(p, QStringLiteral("✓"), c, 11, true);
    case AppIcon::Delete: return drawBin(p, c, false);
    case AppIcon::Till:
      p.setPen(QPen(c, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(3, 12, 18, 9));
      p.drawRect(QRectF(6, 4, 12, 6));
      p.drawLine(QPointF(12, 10), QPointF(12, 12));
      return;
    case AppIcon::Category: return drawText(p, QStringLiteral("▦"), c, 19);
    case AppIcon::Filter: {
      // A funnel: the wide top edge is at y 4, narrowing to a stem from y 12. The stem's right
      // side ends at 20 and its left side at 18.
      drawFilled(p, {{3, 4}, {21, 4}, {14, 12}, {14, 20}, {10, 18}, {10, 12}}, c);
      return;
    }
    case AppIcon::Printer:
      p.setPen(QPen(c, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(7, 3, 10, 6));
      p.drawRoundedRect(QRectF(3, 9, 18, 9), 2, 2);
      // The white brush fills the sheet of paper so the body's outline does not show through it.
      p.setBrush(Qt::white);
      p.drawRect(QRectF(7, 14, 10, 7));
      return;
    case AppIcon::Back: return drawText(p, QStringLiteral("←"), c, 20, true);
    case AppIcon::BrokenImage: {
      // A picture frame torn by a zigzag.
      p.setPen(QPen(c, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      // The upper piece is the frame's top closed along a zigzag. The lower piece starts under an
      // offset zigzag, so a torn gap stays between them.
      QPainterPath frame;
      frame.moveTo(3, 13);
      frame.lineTo(3, 3);
      frame.lineTo(21, 3);
      frame.lineTo(21, 11);
      frame.lineTo(17, 14);
      frame.lineTo(13, 10);
      frame.lineTo(9, 14);
      frame.lineTo(5, 11);
      frame.closeSubpath();
      p.drawPath(frame);
      QPainterPath lower;
      lower.moveTo(3, 17);
      lower.lineTo(7, 14);
      lower.lineTo(11, 18);
      lower.lineTo(15, 14);
      lower.lineTo(21, 17);
      lower.lineTo(21, 21);
      lower.lineTo(3, 21);
      lower.closeSubpath();
      p.drawPath(lower);
      return;
    }
    case AppIcon::PhotoLibrary:
      p.setPen(QPen(c, 1.8));
      p.setBrush(Qt::NoBrush);
      // The front frame sits to the upper right, and an L-shaped stroke at the lower left stands
      // for the stack behind it. The scene polygon is then filled with no pen.
      p.drawRect(QRectF(7, 3, 14, 14));
      p.drawPolyline(QPolygonF({QPointF(3, 7), QPointF(3, 21), QPointF(17, 21)}));
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawPolygon(QPolygonF({QPointF(9, 15), QPointF(13, 9), QPointF(16, 13), QPointF(17.5, 11.5), QPointF(19.5, 15)}));
      return;
    case AppIcon::Cloud: return drawCloud(p, c);
    case AppIcon::CloudOff:
      drawCloud(p, c);
      // A wider white stroke first cuts a border into the cloud. The narrower coloured slash drawn
      // over it then stays visibly separate from the shape.
      p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(4, 3), QPointF(20, 21));
      p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(4, 3), QPointF(20, 21));
      return;
    case AppIcon::Edit: return drawText(p, QStringLiteral("✎"), c, 18, true);
    case AppIcon::Cart:
      p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      // One polyline draws the handle, the basket's bottom edge, its far side and its top rim,
      // ending back near the handle.
      p.drawPolyline(QPolygonF({QPointF(2, 4), QPointF(6, 4), QPointF(8, 15), QPointF(19, 15), QPointF(21, 7), QPointF(7, 7)}));
      p.setBrush(c);
      // The wheels are small filled circles of radius 1.6 under the basket ends.
      p.drawEllipse(QPointF(9, 19), 1.6, 1.6);
      p.drawEllipse(QPointF(18, 19), 1.6, 1.6);
      return;
    case AppIcon::Search:
      p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(4, 4, 11, 11));
      // The handle starts at 13.5, on the lens's lower-right edge, and runs out to the corner at
      // 20.
      p.drawLine(QPointF(13.5, 13.5), QPointF(20, 20));
      return;
    case AppIcon::AddCircle: return drawCircledSign(p, c, true);
    case AppIcon::RemoveCircle: return drawCircledSign(p, c, false);
    case AppIcon::Scanner:
      p.setPen(QPen(c, 2, Qt::SolidLine, Qt::SquareCap));
      p.setBrush(Qt::NoBrush);
      p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(3, 3), QPointF(8, 3)}));
      p.drawPolyline(QPolygonF({QPointF(16, 3), QPointF(21, 3), QPointF(21, 8)}));
      p.drawPolyline(QPolygonF({QPointF(3, 16), QPointF(3, 21), QPointF(8, 21)}));
      p.drawPolyline(QPolygonF({QPointF(16, 21), QPointF(21, 21), QPointF(21, 16)}));
      // Four bars of uneven spacing inside the four corner brackets.
      for (qreal x : {7.0, 10.0, 14.0, 17.0}) p.drawLine(QPointF(x, 8), QPointF(x, 16));
      return;
    case AppIcon::Ruler:
      p.setPen(QPen(c, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(2, 8, 20, 8));
      // Ticks alternate in length: those at x 10 and 18 reach y 13, those at 6 and 14 stop at 11.
      for (qreal x : {6.0, 10.0, 14.0, 18.0}) p.drawLine(QPointF(x, 8), QPointF(x, x == 10.0 || x == 18.0 ? 13 : 11));
      return;
    case AppIcon::Download: return drawArrowTray(p, c, true);
    case AppIcon::Upload: return drawArrowTray(p, c, false);
    case AppIcon::ChevronDown: return drawChevron(p, c, false);
    case AppIcon::ChevronUp: return drawChevron(p, c, true);
    case AppIcon::Clock:
      p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(3, 3, 18, 18));
      // The hands run from 12 o'clock down to the centre, then out toward the lower right.
      p.drawPolyline(QPolygonF({QPointF(12, 7), QPointF(12, 12), QPointF(16, 14)}));
      return;
    case AppIcon::Usb:
      p.setPen(QPen(c, 2));
      p.setBrush(Qt::NoBrush);
      // A trunk with two side branches: the left ends in a short upright stroke, the right in a
      // small square. The filled circle at the base is drawn last.
      p.drawLine(QPointF(12, 3), QPointF(12, 19));
      p.drawLine(QPointF(12, 15), QPointF(7, 11));
      p.drawLine(QPointF(7, 11), QPointF(7, 8));
      p.drawLine(QPointF(12, 13), QPointF(17, 9));
      p.drawRect(QRectF(15.5, 6, 3, 3));
      p.setBrush(c);
      return p.drawEllipse(QRectF(9.5, 18, 5, 5));
    case AppIcon::ReadMore: return drawText(p, QStringLiteral("☷"), c, 18);
    case AppIcon::Bolt: return drawText(p, QStringLiteral("⚡"), c, 18);
    case AppIcon::PhoneSetup: return drawText(p, QStringLiteral("☎"), c, 18);
    case AppIcon::Smartphone:
      p.setPen(QPen(c, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(7, 3, 10, 18), 2, 2);
      // With a 2-wide pen the point shows as a small dot near the bottom of the phone outline.
      return p.drawPoint(QPointF(12, 18));
    case AppIcon::DeviceBadge:
      p.setPen(QPen(c, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(5, 4, 10, 17), 2, 2);
      p.setBrush(c);
      return p.drawEllipse(QRectF(15, 2, 6, 6));
    case AppIcon::RemoteSettings: return drawText(p, QStringLiteral("⚙"), c, 19);
    case AppIcon::Warning: return drawText(p, QStringLiteral("⚠"), c, 18);
    case AppIcon::PlayStore: return drawFilled(p, {{6, 3}, {20, 12}, {6, 21}}, c);
    case AppIcon::Info: return drawCircled(p, QStringLiteral("i"), c);
    case AppIcon::Copy:
      p.setPen(QPen(c, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(4, 4, 11, 12));
      return p.drawRect(QRectF(9, 9, 11, 12));
    case AppIcon::Restart: return drawText(p, QStringLiteral("↻"), c, 19, true);
    // The size is small so the three characters fit across the 24-unit cell.
    case AppIcon::Code: return drawText(p, QStringLiteral("</>"), c, 10, true);
    case AppIcon::Apps: return drawText(p, QStringLiteral("▦"), c, 19);
    case AppIcon::Reviews: return drawText(p, QStringLiteral("★"), c, 18);
    case AppIcon::LetterG: return drawText(p, QStringLiteral("G"), c, 17, true);
    case AppIcon::DeleteForever: return drawBin(p, c, true);
    case AppIcon::AddBox:
      p.setPen(QPen(c, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
      p.drawLine(QPointF(12, 7), QPointF(12, 17));
      p.drawLine(QPointF(7, 12), QPointF(17, 12));
      return;
    case AppIcon::Save:
      p.setPen(QPen(c, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
      p.drawRect(QRectF(7, 3, 9, 6));
      p.setBrush(c);
      // An outline with a label strip at the top and a filled disc lower down.
      p.drawEllipse(QPointF(12, 15), 2.5, 2.5);
      return;
    case AppIcon::Package:
      p.setPen(QPen(c, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(4, 8, 16, 13));
      p.drawRect(QRectF(3, 4, 18, 4));
      p.drawLine(QPointF(10, 12), QPointF(14, 12));
      return;
    case AppIcon::Outbox:
      p.setPen(QPen(c, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(4, 4, 16, 16));
      p.drawLine(QPointF(12, 15), QPointF(12, 7));
      p.drawLine(QPointF(9, 10), QPointF(12, 7));
      return p.drawLine(QPointF(15, 10), QPointF(12, 7));
    case AppIcon::Flight: return drawText(p, QStringLiteral("✈"), c, 18);
    case AppIcon::PendingActions:
      p.setPen(QPen(c, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(4, 4, 13, 17), 2, 2);
      // A page outline overlapped at the lower right by a circle with a short vertical mark.
      p.drawEllipse(QRectF(12, 12, 10, 10));
      return p.drawLine(QPointF(17, 14.5), QPointF(17, 17.5));
    case AppIcon::AssignmentReturn:
      p.setPen(QPen(c, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(4, 4, 16, 17), 2, 2);
      // The arrow glyph is drawn smaller so it fits inside the page outline.
      return drawText(p, QStringLiteral("←"), c, 13, true);
    case AppIcon::TaskAlt: return drawText(p, QStringLiteral("✔"), c, 18);
    case AppIcon::LocalShipping:
      p.setPen(QPen(c, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(2, 6, 12, 10));
      p.drawRect(QRectF(14, 10, 7, 6));
      p.drawEllipse(QRectF(4, 16, 4, 4));
      return p.drawEllipse(QRectF(15, 16, 4, 4));
    case AppIcon::Percent: return drawText(p, QStringLiteral("%"), c, 18, true);
    case AppIcon::Picture:
      p.setPen(QPen(c, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
      // The mountain is filled inside the frame, its base along y 18 just above the frame's bottom
      // edge.
      return drawFilled(p, {{5, 18}, {10, 11}, {14, 15}, {16, 13}, {19, 18}}, c);
    case AppIcon::Undo: return drawText(p, QStringLiteral("↩"), c, 18, true);
    case AppIcon::ListView: return drawText(p, QStringLiteral("☷"), c, 18);
    case AppIcon::HeadlineView: return drawText(p, QStringLiteral("▤"), c, 19);
    case AppIcon::Calendar:
      p.setPen(QPen(c, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(4, 5, 16, 15), 2, 2);
      p.drawLine(QPointF(4, 10), QPointF(20, 10));
      p.drawLine(QPointF(8, 3), QPointF(8, 7));
      return p.drawLine(QPointF(16, 3), QPointF(16, 7));
    case AppIcon::Person:
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawEllipse(QRectF(8, 3, 8, 8));
      // The pie's box is a circle of radius 8 centred at (12,21). 0 to 180 degrees gives its upper
      // half, spanning y 13 to 21 below the head.
      return p.drawPie(QRectF(4, 13, 16, 16), 0, 180 * 16);
    case AppIcon::Cancel: return drawCircled(p, QStringLiteral("✕"), c);
    case AppIcon::Heart: return drawText(p, QStringLiteral("♡"), c, 20, true);
    case AppIcon::Emoji: return drawText(p, QStringLiteral("☺"), c, 20);
    case AppIcon::Comment: {
      p.setPen(QPen(c, 2));
      p.setBrush(Qt::NoBrush);
      QPainterPath bubble;
      // The tail is added as an open stroke below the bubble's lower-left edge, so only its two
      // slanted sides draw.
      bubble.addRoundedRect(QRectF(3, 4, 18, 13), 3, 3);
      bubble.moveTo(7, 17);
      bubble.lineTo(7, 21);
      bubble.lineTo(11, 17);
      return p.drawPath(bubble);
    }
    case AppIcon::Contacts: {
      p.setPen(QPen(c, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
      p.drawEllipse(QRectF(9.5, 7.5, 5, 5));
      return p.drawArc(QRectF(7, 13, 10, 8), 0, 180 * 16);
    }
    case AppIcon::Payment:
      p.setPen(QPen(c, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(2, 5, 20, 14), 2, 2);
      return p.drawLine(QPointF(2, 10), QPointF(22, 10));
    case AppIcon::Bluetooth: {
      // The rune: a vertical stroke with two arrow heads on its right.
      p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      // One continuous polyline: from the upper-left tick down to the lower head, up the stem,
      // round the upper head and out to the lower-left tick.
      p.drawPolyline(QPolygonF({{7, 7}, {17, 16}, {12, 21}, {12, 3}, {17, 8}, {7, 17}}));
      return;
    }
    case AppIcon::Eye: {
      QPainterPath eye;
      eye.moveTo(2, 12);
      // Two quadratic curves with control points above and below the centre give the almond
      // outline between the corners at x 2 and 22.
      eye.quadTo(12, 2, 22, 12);
      eye.quadTo(12, 22, 2, 12);
      p.setPen(QPen(c, 2));
      p.setBrush(Qt::NoBrush);
      p.drawPath(eye);
      p.setBrush(c);
      p.drawEllipse(QPointF(12, 12), 3, 3);
      return;
    }
    case AppIcon::Star:
    case AppIcon::StarBorder: {
      QPolygonF star;
      for (int i = 0; i < 10; ++i) {
        // The ten points alternate outer radius 10 and inner 4.6, 36 degrees apart, starting
        // straight up. Point 0 is (12, 2.5), and the centre is nudged to y 12.5 to balance the
        // shape.
        const qreal r = i % 2 ? 4.6 : 10;
        const qreal a = M_PI / 5 * i - M_PI / 2;
        star << QPointF(12 + r * std::cos(a), 12.5 + r * std::sin(a));
      }
      p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      // The same polygon serves both variants, filled for Star and outline only for StarBorder.
      p.setBrush(which == AppIcon::Star ? QBrush(c) : QBrush(Qt::NoBrush));
      p.drawPolygon(star);
      return;
    }
  }
}

// Every list card shows several icons; each icon is drawn once per colour, size and
// screen density and then shared (QPixmap and QIcon copies share their data). The set
// of colours is the code's own, so the caches stay small. UI thread only.
struct PixmapKey {
  AppIcon icon;
  QRgb color;
  int size;
  qreal dpr;
  // The defaulted comparison matches all four members exactly, so a slightly different density
  // gets its own entry.
  bool operator==(const PixmapKey&) const = default;
};
// This overload sits in the same unnamed namespace as the key, so argument-dependent lookup lets
// QHash find it.
size_t qHash(const PixmapKey& k, size_t seed = 0) { return qHashMulti(seed, int(k.icon), k.color, k.size, k.dpr); }

struct IconKey {
  AppIcon icon;
  QRgb color;
  bool operator==(const IconKey&) const = default;
};
size_t qHash(const IconKey& k, size_t seed = 0) { return qHashMulti(seed, int(k.icon), k.color); }

QPixmap drawPixmap(AppIcon which, const QColor& color, int size, qreal dpr) {
  // Device pixels: size 24 at ratio 1.5 gives 36, and a zero or rounding-to-zero size still yields
  // a 1 by 1 pixmap.
  const int side = qMax(1, qRound(size * dpr));
  QPixmap pm(side, side);
  pm.fill(Qt::transparent);
  {
    // The painter must end before the pixmap is copied out: a pixmap that leaves with an
    // active paint engine is later destroyed inside that engine.
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Maps the 24-unit grid onto the whole pixmap; for 36 device pixels the factor is 1.5.
    p.scale(side / 24.0, side / 24.0);
    draw(p, which, color);
  }
  // Setting the ratio makes the pixmap report `size` as its logical size, so it is laid out at
  // that size and drawn sharp.
  pm.setDevicePixelRatio(dpr);
  return pm;
}

// An icon drawn at the size it is shown at, when it is first shown: a screen sets many icons
// (menus, tool buttons) and shows few of them at once. A disabled icon is drawn faded.
class DrawnIconEngine : public QIconEngine {
 public:
  DrawnIconEngine(AppIcon which, const QColor& color) : which_(which), color_(color) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    // Requests through this path use ratio 1.0, so they share cache entries with other ratio 1
    // pixmaps of the same side.
    return AppIcons::pixmap(which_, colorFor(mode), qMax(1, qMin(size.width(), size.height())), 1.0);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    const int side = qMax(1, qMin(rect.width(), rect.height()));
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    // The square is centred in the rect: a 40 by 24 rect gives side 24 offset by 8 horizontally.
    const QRect square(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side);
    painter->drawPixmap(square, AppIcons::pixmap(which_, colorFor(mode), side, dpr));
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    // The icon always reports a square, the smaller side of what was asked.
    const int side = qMin(size.width(), size.height());
    return {side, side};
  }
  // The copy keeps the same icon and colour, so it draws identical pictures from the same cache.
  QIconEngine* clone() const override { return new DrawnIconEngine(which_, color_); }
  QString key() const override { return QStringLiteral("DrawnIconEngine"); }

 private:
  QColor colorFor(QIcon::Mode mode) const {
    // Every mode but Disabled keeps the colour as given. The faded colour has its own rgba, so it
    // gets separate cache entries.
    if (mode != QIcon::Disabled) return color_;
    QColor faded = color_;
    faded.setAlpha(90);
    return faded;
  }

  AppIcon which_;
  QColor color_;
};

}  // namespace

namespace AppIcons {

QPixmap pixmap(AppIcon which, const QColor& color, int size, qreal devicePixelRatio) {
  static QHash<PixmapKey, QPixmap> cache;
  // A ratio of 0 or less takes the application's, or 1.0 when no application object exists.
  // Because the resolved value is the one stored, an implicit request and an explicit one of the
  // same ratio share an entry.
  const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : (qApp ? qApp->devicePixelRatio() : 1.0);
  // rgba() keeps alpha in the key, so the same hue at another opacity is a different entry.
  const PixmapKey key{which, color.rgba(), size, dpr};
  auto found = cache.constFind(key);
  if (found != cache.constEnd()) return *found;
  // insert() returns an iterator to the stored pixmap, which is returned as a copy.
  return *cache.insert(key, drawPixmap(which, color, size, dpr));
}

QIcon icon(AppIcon which, const QColor& color) {
  static QHash<IconKey, QIcon> cache;
  // Size and mode are not part of the key; the engine resolves them at paint time.
  const IconKey key{which, color.rgba()};
  auto found = cache.constFind(key);
  if (found != cache.constEnd()) return *found;
  // The QIcon takes ownership of the engine it is built from.
  return *cache.insert(key, QIcon(new DrawnIconEngine(which, color)));
}

}  // namespace AppIcons
