#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/route.h"

class ImportAutoViewModel;
class LoadingButton;
class MonthComboBox;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace bills {

// "/pos-bill-login": the tax-portal login. It starts the tax helper after its first frame,
// sends the portal account and the captcha answer, shows every progress message, and
// stops the helper when it closes (an announced download is still imported).
class LoginScreen : public QWidget {
  Q_OBJECT
 public:
  explicit LoginScreen(RouteContext& ctx, QWidget* parent = nullptr);
  ~LoginScreen() override;

  int year;
  int fromMonth;
  int toMonth;

  // Checks the form and sends the login; the period only warns.
  void submit();
  LoadingButton* loginButton() const { return loginButton_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void afterFirstFrame();
  bool validate();
  void redraw();

  QPointer<ImportAutoViewModel> vm_;
  QLineEdit* username_;
  QLineEdit* password_;
  QLineEdit* captcha_;
  QLabel* usernameError_ = nullptr;
  QLabel* passwordError_ = nullptr;
  QLabel* captchaError_ = nullptr;
  QAction* eye_;
  QWidget* captchaBlock_;
  QLabel* captchaPicture_;
  QString shownCaptcha_;
  QCheckBox* remember_;
  QCheckBox* autoLogin_;
  QComboBox* years_;
  MonthComboBox* from_;
  MonthComboBox* to_;
  QProgressBar* importProgress_;
  LoadingButton* loginButton_;
  QPushButton* closeButton_;
  bool firstFrameDone_ = false;
};

}  // namespace bills
