#pragma once

#include <QString>
#include <QTest>

#include "host_window.h"
#include "modules/pos/pos/views/sell_screen.h"
#include "modules/pos/widgets/code_input_field.h"

// The program's own window carrying the application from its data folder, as the program
// starts it, opened on the till: `till` is set once the till's code input has the
// keyboard. The test's world must say the first setup is done ("setup_done").
inline void openOnTheTill(HostWindow& window, SellScreen*& till) {
  QString error;
  QVERIFY2(window.loadApplication(QStringLiteral(POS_DATA_DIR), {}, &error), qPrintable(error));
  window.placeOnScreen();
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  // Nobody clicks into it: the field has the keyboard once it stands.
  QTRY_VERIFY((till = window.findChild<SellScreen*>()) && till->codeInput() &&
              till->codeInput()->controller()->hasFocus());
}
