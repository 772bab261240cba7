/*
 * Installs the Fusion style when the platform can create it, then sets an application-wide
 * palette. Accents come from a darkened seed colour over fixed pale surfaces. Disabled button
 * text, field text and window text share one grey.
 */
#include "ui/app_theme.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace AppTheme {

void apply() {
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
  // Tones of the seed: a strong primary for accents, pale tints for surfaces.
  const QColor primary = kSeed.darker(110);
  const QColor surface(0xfe, 0xf7, 0xff);
  const QColor container(0xf3, 0xed, 0xf7);
  const QColor onSurface(0x1d, 0x1b, 0x20);
  QPalette p;
  p.setColor(QPalette::Window, surface);
  p.setColor(QPalette::WindowText, onSurface);
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::AlternateBase, container);
  p.setColor(QPalette::Text, onSurface);
  p.setColor(QPalette::Button, container);
  p.setColor(QPalette::ButtonText, primary);
  p.setColor(QPalette::Highlight, primary);
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, primary);
  p.setColor(QPalette::ToolTipBase, onSurface);
  p.setColor(QPalette::ToolTipText, Qt::white);
  p.setColor(QPalette::PlaceholderText, QColor(0x79, 0x74, 0x7e));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x9e, 0x9e, 0x9e));
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x9e, 0x9e, 0x9e));
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x9e, 0x9e, 0x9e));
  QApplication::setPalette(p);
}

}  // namespace AppTheme
