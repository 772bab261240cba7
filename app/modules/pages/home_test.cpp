/*
 * Builds the test page from top to bottom: a title bar, then the back button centred between two
 * equal stretches. The button asks the nearest Navigator to pop, and does nothing when
 * Navigator::of finds none.
 */
#include "modules/pages/home_test.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "ui/app_bar.h"
#include "ui/navigator.h"

HomeTest::HomeTest(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new AppBar(QStringLiteral("Test Screen"), this));
  auto* back = new QPushButton(QStringLiteral("Quay lại"), this);
  back->setObjectName(QStringLiteral("homeTestBack"));
  connect(back, &QPushButton::clicked, this, [this] {
    if (Navigator* nav = Navigator::of(this)) nav->maybePop();
  });
  layout->addStretch();
  layout->addWidget(back, 0, Qt::AlignCenter);
  layout->addStretch();
}
