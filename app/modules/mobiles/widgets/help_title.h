#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace mobiles {

// A section title in bold with a help icon; each press of the icon shows or hides the
// help text (selectable) below the title.
class HelpTitle : public QWidget {
  Q_OBJECT
 public:
  HelpTitle(const QString& title, const QString& help, QWidget* parent = nullptr);

  bool isHelpShown() const { return showHelp_; }
  QToolButton* helpButton() const { return button_; }

 private:
  bool showHelp_ = false;
  QToolButton* button_;
  QLabel* help_;
};

// A bold section title.
QLabel* boldTitle(const QString& text, QWidget* parent);

}  // namespace mobiles
