#include "main.h"

#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>

#include "config/app_paths.h"
#include "config/database_helper.h"
#include "config/preferences.h"
#include "config/translations.h"

QWidget* posKorbiCreateApp(const char* dataDir, int, const char* const*) {
  AppPaths::setDataDir(QString::fromUtf8(dataDir));
  Translations::instance().setLanguage(Preferences::instance().text(QStringLiteral("language"), QStringLiteral("vi")));
  try {
    DatabaseHelper::instance().database();
  } catch (const DatabaseError& e) {
    qWarning().noquote() << "❌ database:" << e.text();
  }
  auto* root = new QWidget;
  auto* layout = new QVBoxLayout(root);
  auto* label = new QLabel(QStringLiteral("POS-Korbi"), root);
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);
  return root;
}
