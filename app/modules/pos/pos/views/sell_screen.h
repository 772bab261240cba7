#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "config/json.h"
#include "modules/pos/products/models/product_model.h"
#include "ui/route.h"

class AddCartViewModel;
class AdvViewModel;
class CartSummaryView;
class CodeInputField;
class QDialog;
class QLineEdit;
class QListView;
class QPushButton;
class QVBoxLayout;
class ResizableLeftMenu;
class SellSearchModel;
namespace pos {
class ApiLoadViewModel;
}

// The till ("/pos"): find goods, set the lines, pick the customer, VAT rate and payment
// method, then save the cart as a draft or take the payment. Opened with {"row": sale}
// it edits that sale, with "same" too it copies it, and with {"productId", "variantId",
// "other": true} it starts with one unit of that variant.
class SellScreen : public QWidget {
  Q_OBJECT
 public:
  explicit SellScreen(RouteContext& ctx, QWidget* parent = nullptr);

  // The keyword search of the code input, run at every change of its text. The rows
  // arrive from a worker; `resultsModel()->answered()` tells when.
  void search(const QString& text);
  // A tap on a result row: choose its variant, empty the input, close the list.
  void tapResult(int index);
  // The variant picker of a product with none or several variants.
  QDialog* showVariantPicker(const ProductModel& product);
  // A code the code input recognised as `product`: sold as a tap on its row would sell
  // it, except that a single variant out of stock is named in a short notice.
  void sellRecognised(const ProductModel& product);

  // State the tests look at.
  const QList<ProductModel>& searchResults() const;
  SellSearchModel* resultsModel() const { return resultsModel_; }
  bool showResults() const { return showResults_; }
  bool showAdvs() const { return showAdvs_; }
  bool showLeftMenu() const { return showLeftMenu_; }
  double taxRate() const { return taxRate_; }
  QString paymentMethod() const { return paymentMethod_; }
  std::optional<qint64> cartId() const { return cartId_; }
  std::optional<qint64> guestId() const { return guestId_; }
  std::optional<qint64> guestIdBackEnd() const { return guestIdBackEnd_; }
  QString guestName() const { return guestName_; }
  qint64 userId() const { return userId_; }
  QString companyName() const { return companyName_; }
  bool settingsRead() const { return settingsRead_; }
  CodeInputField* codeInput() const { return codeInput_; }
  QLineEdit* noteField() const { return note_; }
  QPushButton* customerButton() const { return customerButton_; }
  QPushButton* cancelButton() const { return cancelButton_; }
  QPushButton* saveButton() const { return saveButton_; }
  QPushButton* paymentButton() const { return paymentButton_; }
  CartSummaryView* summary() const { return summary_; }
  QWidget* tableHolder() const { return tableHolder_; }
  QListView* resultList() const { return resultList_; }
  QWidget* advHolder() const { return advHolder_; }

  // Sets the chosen customer as the picker's answer does.
  void chooseGuest(const std::optional<qint64>& id, const std::optional<qint64>& idBackEnd, const QString& shortName,
                   const QString& name);

 private:
  void readArguments(const QVariantMap& arguments);
  void afterFirstFrame();
  void applySettings();
  void redraw();
  void showResultList(bool show);
  void updateResultListHeight();
  void takeResult(const ProductModel& product);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void rebuildTable();
  void rebuildSummary();
  void rebuildAdvs();
  void updateButtons();
  void chooseVariant(const ProductModel& product);
  void addVariant(const ProductModel& product, const ProductVariantModel& variant);
  void pickGuest();
  void store(const QString& status);
  void clearSale();
  void onSummary(const Json& figures);

  AddCartViewModel* cart_;
  pos::ApiLoadViewModel* api_;
  AdvViewModel* advs_;  // the place's advertisements, read at every build

  // Settings
  bool settingsRead_ = false;
  bool posOnline_ = false;
  bool enableTax_ = false;
  bool enablePaymentMethod_ = false;
  bool enableDeviceAuto_ = false;
  bool enableQuickProduct_ = false;
  QString priceDiscountType_;
  bool showDiscountColumn_ = false;
  QString companyName_ = QStringLiteral("Comppany");

  // Sale state
  bool showResults_ = false;
  bool showLeftMenu_ = true;
  bool showAdvs_ = true;
  double total_ = 0;
  double totalCost_ = 0;
  double vatAmount_ = 0;
  double finalTotal_ = 0;
  double taxRate_ = 0;
  QString paymentMethod_ = QStringLiteral("cash");
  std::optional<qint64> cartId_;
  std::optional<qint64> productId_;
  std::optional<qint64> variantId_;
  qint64 userId_ = 1;
  std::optional<qint64> guestId_;
  std::optional<qint64> guestIdBackEnd_;
  QString guestName_;
  QString status_ = QStringLiteral("draft");
  bool same_ = false;
  bool other_ = false;
  bool busy_ = false;  // a save or payment is on its way: the buttons wait for its result
  qint64 summaryKey_ = -1;

  // Widgets
  ResizableLeftMenu* leftMenu_ = nullptr;
  QWidget* leftDivider_ = nullptr;
  QVBoxLayout* inputHolder_ = nullptr;
  CodeInputField* codeInput_ = nullptr;
  SellSearchModel* resultsModel_ = nullptr;
  QListView* resultList_ = nullptr;
  QWidget* tableHolder_ = nullptr;
  QWidget* summaryHolder_ = nullptr;
  CartSummaryView* summary_ = nullptr;
  QLineEdit* note_ = nullptr;
  QWidget* buttonRow_ = nullptr;
  QPushButton* customerButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* paymentButton_ = nullptr;
  QWidget* advHolder_ = nullptr;
  QWidget* panelHolder_ = nullptr;
};
