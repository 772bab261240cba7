#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RouteContext;

namespace invoices {

class DetailViewModel;

// "/pos-invoice-detail": the editor of one printed-invoice template (route argument
// "record", an InvoiceModel; none for a new one). The logo address has no input: it
// passes unchanged from the argument to the save. Closes with true once saved.
class DetailScreen : public QWidget {
  Q_OBJECT
 public:
  explicit DetailScreen(RouteContext& ctx, QWidget* parent = nullptr);

  QLineEdit* name() const { return name_; }
  QPlainTextEdit* header() const { return header_; }
  QPlainTextEdit* body() const { return body_; }
  QPlainTextEdit* footer() const { return footer_; }
  QCheckBox* defaultSwitch() const { return isDefault_; }
  QPushButton* saveButton() const { return save_; }

 private:
  bool validate();
  void save();

  DetailViewModel* vm_;
  qint64 id_ = 0;
  QString logoUrl_;
  QLineEdit* name_;
  QPlainTextEdit* header_;
  QPlainTextEdit* body_;
  QPlainTextEdit* footer_;
  QList<QLabel*> errors_;
  QCheckBox* isDefault_;
  QPushButton* save_;
};

}  // namespace invoices
