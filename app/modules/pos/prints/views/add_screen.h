#pragma once

#include <QList>
#include <QWidget>
#include <optional>

#include "config/json.h"
#include "modules/pos/prints/models/print_template_model.h"
#include "ui/route.h"

class AddPrintTemplateViewModel;
class AppBar;
class LoadingButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace prints {

// The template editor (route "/pos-print-add"): name, description, kind, label size,
// columns, default mark and the element cards that say what each label shows. Opened
// with {"type", "printId"} it edits that template; a successful save closes it with
// the NotifyBack.
class AddScreen : public QWidget {
  Q_OBJECT
 public:
  explicit AddScreen(RouteContext& ctx, QWidget* parent = nullptr);

  const QString& kind() const { return kind_; }
  const QList<Json>& elements() const { return elements_; }
  QLineEdit* nameField() const { return name_; }
  QLineEdit* widthField() const { return width_; }
  QLineEdit* heightField() const { return height_; }
  QLineEdit* columnsField() const { return columns_; }
  QCheckBox* defaultSwitch() const { return default_; }
  QLabel* nameLabel() const { return nameLabel_; }
  QWidget* elementBox() const { return elementBox_; }
  LoadingButton* saveButton() const { return save_; }

  // The element card's choices, as its lists and switches make them.
  void addElement();
  void removeElement(int index);
  void chooseElementType(int index, const QString& type);
  void chooseCodeKind(int index, const QString& kind);
  void setElementFlag(int index, const char* key, bool on);
  void chooseElementValue(int index, const char* key, const QString& value);
  void saveData();

  // The template as the form holds it now.
  PrintTemplateModel buildTemplate() const;
  // The code kind an sku card shows: "option_value" when one of the four, else "qr".
  static QString codeKindOf(const Json& element);
  // A field's text as a whole number, none when it is not one ("35.5", "", "abc").
  static std::optional<qint64> wholeNumber(const QString& text);

 private:
  void loadArgs(const QVariantMap& arguments);
  void rebuildElements();
  QWidget* buildConfigRow(int index);
  void redraw();
  bool validate();

  AddPrintTemplateViewModel* vm_;
  QString kind_ = QStringLiteral("product_label");
  QList<Json> elements_;
  std::optional<qint64> isDefault_;
  std::optional<qint64> id_;
  std::optional<qint64> idBackend_;
  std::optional<qint64> rows_;
  AppBar* appBar_;
  QLabel* nameLabel_;
  QLineEdit* name_;
  QLabel* nameError_;
  QLineEdit* description_;
  QComboBox* kindList_;
  QLineEdit* width_;
  QLineEdit* height_;
  QLineEdit* columns_;
  QWidget* elementBox_;
  QVBoxLayout* elementList_;
  QCheckBox* default_;
  LoadingButton* save_;
};

}  // namespace prints
