/*
 * Hosts the whole application in one widget. It shows a spinner, runs the start check on the next
 * event-loop turn, then replaces the spinner with a Navigator whose first page is the bottom menu.
 * When first-run setup is not done, it opens the settings page above that menu. The key handler
 * and an application-wide event filter both send back inputs to systemBack; the filter is
 * installed in the constructor and removed in the destructor. systemBack leaves pages alone until
 * finishStart has created the navigator.
 */
#include "main/my_app.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "config/settings_cache.h"
#include "modules/layouts/bottom_menu.h"
#include "ui/bottom_sheet.h"
#include "ui/busy_indicator.h"
#include "ui/navigator.h"

MyApp::MyApp(const RouteTable& routes, QWidget* parent) : QWidget(parent), routes_(routes) {
  setObjectName(QStringLiteral("myApp"));
  setWindowTitle(QStringLiteral("POS Korbi"));
  setFocusPolicy(Qt::ClickFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  loading_ = new QWidget(this);
  auto* center = new QVBoxLayout(loading_);
  center->addWidget(new BusyIndicator(36, 4, palette().color(QPalette::Highlight), loading_), 0, Qt::AlignCenter);
  layout->addWidget(loading_);

  // Filtering at the application level catches the back button over any child widget; eventFilter
  // then limits it to this window.
  qApp->installEventFilter(this);
  // The check runs after the spinner has been shown.
  QTimer::singleShot(0, this, [this] { finishStart(checkAppState()); });
}

MyApp::~MyApp() { qApp->removeEventFilter(this); }

AppInitState MyApp::checkAppState() {
  loadSettingsCache();
  return AppInitState{getBoolSetting(QStringLiteral("setup_done"))};
}

void MyApp::finishStart(const AppInitState& state) {
  // The spinner is deleted rather than hidden, so the layout holds only the navigator from then
  // on.
  delete loading_;
  loading_ = nullptr;
  navigator_ = new Navigator(routes_, this);
  navigator_->setObjectName(QStringLiteral("appNavigator"));
  layout()->addWidget(navigator_);
  // The first page's builder captures its own copy of the route table instead of reading this
  // object's member.
  const RouteTable routes = routes_;
  navigator_->push([routes](RouteContext&) -> QWidget* { return new BottomMenu(routes); }, QStringLiteral("/"));
  if (!state.setupDone) {
    // After the frame's first paint.
    QTimer::singleShot(0, this, [this] {
      navigator_->pushNamed(QStringLiteral("/settings_type"), {{QStringLiteral("groupName"), QStringLiteral("initial")}});
    });
  }
  Q_EMIT started();
}

void MyApp::systemBack() {
  if (BottomSheet* sheet = BottomSheet::openIn(this)) {
    sheet->close();
    return;
  }
  if (navigator_) navigator_->handleBack();
}

void MyApp::keyPressEvent(QKeyEvent* event) {
  // Alt must be the only modifier, so Ctrl+Alt+Left is not a back input.
  const bool altLeft = event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier;
  if (event->key() == Qt::Key_Escape || altLeft) {
    systemBack();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool MyApp::eventFilter(QObject* watched, QEvent* event) {
  // The mouse's back button anywhere in this application's window, unless a dialog or
  // a pop-up has the input.
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::BackButton && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() == window() && !QApplication::activeModalWidget() && !QApplication::activePopupWidget()) {
      systemBack();
      // Returning true consumes the press, so the widget under the mouse never receives it.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
