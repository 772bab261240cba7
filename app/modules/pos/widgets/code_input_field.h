#pragma once

#include <QFuture>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <optional>

#include "modules/pos/products/models/product_model.h"
#include "modules/pos/widgets/device_readers.h"

class QDialog;
class QLineEdit;
class QTimer;
class QToolButton;

// The one field through which the till, the stock entry and the label screens take a
// product code: typed, read by a barcode scanner that types into it, or taken from the
// serial number of an attached phone.
//
// Two changes less than 35 ms apart mark scanner input. 300 ms after the last change the
// trimmed code is looked up as an SKU (typed text only from 4 characters on, counted
// before trimming); a scanned match is handed to `onSubmit` at once, a typed one after
// a further second. Enter looks up and hands over at once; it also stops the pending
// pause, so one code reaches `onSubmit` exactly once. The last code looked up and its
// answer (also "none") are cached, so one code costs one query; the cache is forgotten
// when the user empties the field, after a quick product, when the field is shown again
// and when it opens the product form (a product may have been created meanwhile).
class CodeInputField : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kScannerGapMs = 35;
  static constexpr int kPauseMs = 300;
  static constexpr int kHandOverMs = 1000;
  static constexpr int kNoMatchNoticeMs = 5000;
  static constexpr int kFocusDelayMs = 20;

  struct Settings {
    std::function<void(const QString&)> onSubmit;                  // a code that matched a product
    // Optional, called in place of onSubmit: the code with the product it matched, for an
    // owner that takes that very product instead of looking the code up a second time.
    std::function<void(const QString&, const ProductModel&)> onSubmitProduct;
    std::function<QFuture<void>(const QVariantMap&)> onQuickAdd;   // optional: the quick-product map
    std::function<void(const QString&)> onChanged;                 // every change by the user, first
    bool enableDeviceAuto = false;    // read a phone when first shown; USB icon
    bool enableQuickProduct = false;  // quick-product button (with onQuickAdd)
  };

  using Clock = std::function<qint64()>;
  using Lookup = std::function<std::optional<ProductModel>(const QString&)>;

  explicit CodeInputField(Settings settings, QWidget* parent = nullptr);
  ~CodeInputField() override;

  // The text, shared with the owner (which may read and clear it).
  QLineEdit* controller() const { return edit_; }
  QToolButton* deviceButton() const { return deviceButton_; }
  QToolButton* quickButton() const { return quickButton_; }

  // Seams: the keystroke clock (ms since the epoch), the code lookup
  // (ProductModel::findByCode, so a supplier's barcode finds the product the form saved
  // under its own form of that code; may throw) and the phone readers, iPhone first.
  void setClock(Clock clock) { clock_ = std::move(clock); }
  void setLookup(Lookup lookup) { lookup_ = std::move(lookup); }
  void setDeviceReaders(QList<DeviceReaders::Reader> readers) { readers_ = std::move(readers); }

  bool isPauseTimerActive() const;
  bool isHandOverTimerActive() const;
  // Runs a pending timer's work now (tests, and owners that must not wait).
  bool firePauseTimer();
  bool fireHandOverTimer();

  // Reads the phone(s) one after the other; finishes when both readers are done.
  QFuture<void> loadDevices();
  // The quick-product dialog for `text` (the field's trimmed text from the button).
  QDialog* showQuickAddDialog(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void onTextEdited(const QString& text);
  void onEnter();
  void lookupAfterPause();
  void handOver();
  void submit(const QString& code, const ProductModel& product);
  std::optional<ProductModel> findProductBySku(const QString& code);
  void forgetCache();
  void submitQuickProduct(QDialog* dialog, const QString& sku);

  Settings settings_;
  QLineEdit* edit_;
  QToolButton* deviceButton_;
  QToolButton* quickButton_ = nullptr;
  QTimer* pauseTimer_;
  QTimer* handOverTimer_;
  Clock clock_;
  Lookup lookup_;
  QList<DeviceReaders::Reader> readers_;

  qint64 lastKeystroke_ = 0;
  bool scanner_ = false;
  std::optional<ProductModel> pending_;
  QString pendingCode_;
  bool cached_ = false;
  QString cachedCode_;
  std::optional<ProductModel> cachedResult_;
  bool shownOnce_ = false;
};
