/*
 * Chooses the green or red cloud once, from the synced flag given at construction; nothing changes
 * it afterwards.
 */
#include "modules/pos/widgets/cloud_icon.h"

#include "ui/app_icons.h"

CloudIcon::CloudIcon(bool synced, QWidget* parent) : QLabel(parent), synced_(synced) {
  setObjectName(QStringLiteral("cloudIcon"));
  setProperty("synced", synced);
  setPixmap(synced ? AppIcons::pixmap(AppIcon::Cloud, QColor(0x4c, 0xaf, 0x50), 18)
                   : AppIcons::pixmap(AppIcon::CloudOff, QColor(0xf4, 0x43, 0x36), 18));
  setFixedSize(20, 20);
  setAlignment(Qt::AlignCenter);
}
