#pragma once

#include <QFuture>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

#include "modules/pos/products/models/product_model.h"
#include "modules/pos/widgets/device_readers.h"
#include "modules/pos/widgets/key_timing.h"
#include "modules/pos/widgets/text_arrival.h"

class KeyPauseTimer;
class QDialog;
class QLineEdit;
class ScannerReader;
class QToolButton;

// The one field through which the till, the stock entry and the label screens take a
// product code: typed, read by a barcode scanner that types into it, or taken from the
// serial number of an attached phone.
//
// Scanner or person. The field follows how its text came, key by key, by the keys' own
// times (KeyMoment; the clock below for a change that came without one): which of it is a
// scan is TextArrival's rule. A scan replaces whatever the cashier typed before it, and is
// taken when its stretch ends: by its end key, by the pause below, or before the key, click
// or other change that ends it goes in (the next scan's first key, a person's letter), which
// then starts new text.
//
// 300 ms after the last change (keys still waiting in the queue are let in first, see
// KeyPauseTimer) the trimmed code is looked up (typed text only from 4 characters on,
// counted before trimming). Typed text may be a name being searched, so after its pause
// only the SKU equal to it counts; a match is handed to `onSubmit` a second later, and a
// miss leaves the text as it is, for the next key to add to. Scanned text, Enter and a
// phone's serial are meant as codes: they also find the product under the form the product
// form gives the code, a scanned match is handed over at once, and a scan that matches
// nothing stays in the field selected, so the next scan replaces it instead of being typed
// behind it (Enter on a code that matches nothing does the same, and the code is selected
// again whenever the field gets the keyboard back). Enter looks up and hands over at once;
// it also stops the pending pause, so one code reaches `onSubmit` exactly once (behind a
// scan it takes the scan). A code the screen's ScannerReader read elsewhere on the
// screen, or in this field ended by its end key (codeEndedBy), comes in through
// takeScan(), as the pause takes a scan. The last code looked up and its answer (also
// "none") are cached, so one code costs one query (an exact miss also answers Enter
// when the product form would make nothing else of the code); the cache is forgotten
// when the user empties the field, after a quick product, when the field is shown again
// and when it opens the product form (a product may have been created meanwhile).
class CodeInputField : public QWidget {
  Q_OBJECT
 public:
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

  // How a code is matched: `Sku` only the SKU equal to it (ProductModel::findBySku),
  // `Code` also the product form's form of it (ProductModel::findByCode, so a supplier's
  // barcode finds the product the form saved as "CAP1M" from "cap-1m").
  enum class LookupBy { Sku, Code };

  using Clock = std::function<qint64()>;
  using Lookup = std::function<std::optional<ProductModel>(const QString&, LookupBy)>;

  explicit CodeInputField(Settings settings, QWidget* parent = nullptr);
  ~CodeInputField() override;

  // The text, shared with the owner (which may read and clear it).
  QLineEdit* controller() const { return edit_; }
  QToolButton* deviceButton() const { return deviceButton_; }
  QToolButton* quickButton() const { return quickButton_; }

  // Empties the field and drops what its text had started: the pause, the hand-over and
  // the pending product. An owner that takes goods some other way (a result row) or has
  // taken the handed-over code empties the field with this, never through controller(),
  // or the pending hand-over would bring the same goods a second time. Like any emptying
  // from code it is no change of the user's: onChanged is not called, the cache stays.
  void clear();

  // A barcode scanner is a keyboard: the owner's screen keeps the keyboard in this field.
  // A click in `area` that no widget of its own takes (its empty parts and the owner's
  // buttons and lists, made to take no focus) leaves the keyboard here, or brings it back.
  // Fields the user types into still take it as usual.
  void keepKeyboardOnClicksIn(QWidget* area);
  // The owner's screen also reads a scanner wherever the keyboard is on it, so there a
  // click that no widget takes leaves the keyboard where it is (in this field, or in the
  // field the cashier is writing in); the field takes it when the screen is shown and
  // when it falls out of the screen's controls (see ScannerReader).
  void readScansIn(QWidget* screen);
  // Gives the keyboard back to the field, as after a dialog of the owner's has closed.
  void takeKeyboard();
  // A code a scanner typed: it replaces what the field shows and is looked up as Enter
  // looks up (sold, or shown selected for the cashier and the next scan when nothing
  // matches).
  void takeScan(const QString& code);
  // The scan that an Enter or Tab at `end`, about to reach the field, ends in its text;
  // empty when that key is a person's (TextArrival::codeEndedBy).
  QString codeEndedBy(const KeyMoment& end) const;

  // Seams: the keystroke clock (ms since the epoch; the time of a key that carries no time
  // of its own), the code lookup (may throw) and the phone readers, iPhone first.
  void setClock(Clock clock) { clock_ = std::move(clock); }
  qint64 clockNow() const { return clock_(); }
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
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void onTextEdited(const QString& text);
  void noteChange(const QString& text);
  // Before a key (typing `typed`, empty for any other key), a click or any other change
  // reaches the text: a scan in it whose stretch that ends is taken first.
  void takeScanEndedBy(const KeyMoment& moment, QString typed, bool repeat = false);
  void onEnter();
  // Looks `code` up as Enter does; `scanned`, when given, is the text a scan brought,
  // which the field shows in place of its own when nothing matches.
  void settle(const QString& code, const QString& scanned = QString());
  void lookupAfterPause();
  void handOver();
  void submit(const QString& code, const ProductModel& product);
  std::optional<ProductModel> findProduct(const QString& code, LookupBy by);
  // Shows a scan in place of the field's text.
  void showScan(const QString& scanned);
  // A word for a code that matched nothing and is no plain search text.
  void noticeNoMatch(const QString& shown);
  void noticeLookupError(const std::exception& error);
  void keepUnmatched();
  void forgetCache();
  void submitQuickProduct(QDialog* dialog, const QString& sku);

  Settings settings_;
  QLineEdit* edit_;
  QToolButton* deviceButton_;
  QToolButton* quickButton_ = nullptr;
  KeyPauseTimer* pauseTimer_;
  KeyPauseTimer* handOverTimer_;
  Clock clock_;
  Lookup lookup_;
  QList<DeviceReaders::Reader> readers_;

  // How the text now in the field came.
  TextArrival arrival_;
  KeyRepeats repeats_;
  // The key being handled by the line edit, whose change (if it makes one) comes at its
  // time, and whether it is a held key's repeat.
  struct KeyInHand {
    KeyMoment moment;
    bool repeat = false;
  };
  std::optional<KeyInHand> keyInHand_;
  // The text and whether all of it was selected, as they stood before the change being
  // handled: QLineEdit reports an edit before textChanged and selectionChanged.
  QString shownText_;
  bool wholeSelected_ = false;
  ScannerReader* reader_ = nullptr;
  // The text is a scanned (or entered) code that matched nothing, left for the next scan.
  bool unknownScan_ = false;
  std::optional<ProductModel> pending_;
  QString pendingCode_;
  bool cached_ = false;
  QString cachedCode_;
  LookupBy cachedBy_ = LookupBy::Sku;
  std::optional<ProductModel> cachedResult_;
  bool shownOnce_ = false;
};
