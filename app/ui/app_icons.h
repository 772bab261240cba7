#pragma once

#include <QColor>
#include <QIcon>

// The application's small set of icons, drawn in code so that they look the same on
// every system (no icon theme or symbol font is needed).
enum class AppIcon {
  CheckCircle, Error, Question, Hand, NotePencil, Lock, Send, ArrowDown, ArrowUp, Money,
  Bag, BagAdd, Warehouse, WarehouseAdd, List, Gear, Close, More, CheckBox, SelectAll, Delete,
  Till, Category, Filter, Printer, Back,
  // List screens, the product form and the SKU field.
  Cloud, CloudOff, Edit, Cart, Search, AddCircle, RemoveCircle, Scanner, Ruler,
  Download, Upload, ChevronDown, ChevronUp, Clock,
  // Customer screens (they copy with the phone tools' Copy).
  Eye, Star, StarBorder,
  // Phone tools
  Usb, ReadMore, Bolt, PhoneSetup, Smartphone, DeviceBadge, RemoteSettings, Warning, PlayStore, Info, Copy,
  Restart, Code, Apps, Reviews, LetterG, DeleteForever,
  // Forms and lists
  AddBox, Save,
  // Community pictures
  BrokenImage, PhotoLibrary,
  // Sales list: shipping statuses and sale actions
  Package, Outbox, Flight, PendingActions, AssignmentReturn, TaskAlt, LocalShipping, Percent, Picture, Undo,
  ListView, HeadlineView, Calendar,
  // The till
  Person, Cancel, Payment,
  // Community: likes, comments, the chat menu
  Heart, Comment, Contacts, Emoji,
  // Printer choice
  Bluetooth
};

namespace AppIcons {
// The icon in `color`; the icons with a green "+" keep it green.
// An icon is drawn at the size it is shown at, when it is first shown; pictures are drawn
// once and then shared from a cache (by icon, colour, size and density).
QIcon icon(AppIcon which, const QColor& color = QColor(0x42, 0x42, 0x42));
// `size` in device-independent pixels; a `devicePixelRatio` of 0 takes the screen's.
QPixmap pixmap(AppIcon which, const QColor& color, int size, qreal devicePixelRatio = 0);
}  // namespace AppIcons
