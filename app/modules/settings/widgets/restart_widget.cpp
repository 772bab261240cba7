#include "modules/settings/widgets/restart_widget.h"

#include <QDebug>
#include <QVBoxLayout>

RestartKey& restartKey() {
  static RestartKey key;
  return key;
}

RestartWidget::RestartWidget(Builder child, RestartKey& key, QWidget* parent)
    : QWidget(parent), builder_(std::move(child)), key_(key) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  key_.state = this;
  build();
}

RestartWidget::~RestartWidget() {
  if (key_.state == this) key_.state = nullptr;
}

void RestartWidget::restartApp() {
  qDebug().noquote() << "APP RESTARTING 1...";
  if (RestartWidget* state = restartKey().state) {
    state->restart();
  } else {
    qWarning().noquote() << "❌ restartKey chưa được gắn vào cây giao diện, không thể khởi động lại";
  }
}

void RestartWidget::restart() {
  qDebug().noquote() << "APP RESTARTING 2...";
  ++generation_;
  if (child_) {
    // The restart may be asked from inside the old tree: take it away now, delete it later.
    layout()->removeWidget(child_);
    child_->hide();
    child_->deleteLater();
    child_ = nullptr;
  }
  build();
}

void RestartWidget::build() {
  child_ = builder_ ? builder_() : nullptr;
  if (child_) {
    layout()->addWidget(child_);
    // Focus given to the wrapper (the host gives it on activation) lands in the application,
    // so that its keys (Escape, Alt+Left) reach it.
    setFocusProxy(child_);
    child_->show();
  }
}
