#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class RouteContext;

namespace settings {

class LanguageViewModel;

// Chooses the language and the locale. After a save it offers to end the process, for
// the running application keeps its language until the next start.
class LanguageScreen : public QWidget {
  Q_OBJECT
 public:
  explicit LanguageScreen(RouteContext& ctx, QWidget* parent = nullptr);

  // Ends the process ("agree" in the reboot dialog); tests put a recorder in its place.
  using ExitHandler = std::function<void(int)>;
  static ExitHandler& exitHandler();

 private:
  void loadStored();
  void redraw();
  void save();
  void showRebootDialog();

  LanguageViewModel* vm_;
  QString selectedLanguage_;  // null until the stored values are loaded
  QString selectedLocale_;
  QLabel* languageSubtitle_;
  QLabel* localeSubtitle_;
  QComboBox* languageCombo_;
  QComboBox* localeCombo_;
  QPushButton* saveButton_;
};

}  // namespace settings
