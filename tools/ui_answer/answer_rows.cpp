#include "answer_rows.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_fixture.h"
#include "config/translations.h"
#include "config/view_model.h"
#include "fixture_cache.h"
#include "heartbeat.h"
#include "modules/pos/bills/views/index_screen.h"
#include "modules/pos/bills/views/xml_preview_page.h"
#include "modules/pos/pos/views/sell_screen.h"
#include "modules/pos/pos/widgets/pos_action_panel.h"
#include "modules/pos/widgets/code_input_field.h"
#include "modules/route/app_routes.h"
#include "screen_world.h"
#include "startup_probe.h"
#include "ui/app_theme.h"
#include "ui/file_dialogs.h"
#include "ui/navigator.h"
#include "ui/snack_bar.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
// The waits before a measurement (opening the till for the typing rows).
constexpr int kSetupDeadlineMs = 600000;
constexpr int kScrolls = 5;
constexpr int kKeyIntervalMs = 120;

const QStringList kListRoutes = {"/pos-product", "/pos-stock",       "/pos-inventory-log", "/pos-stock-alert",
                                 "/pos-cart",    "/pos-cart-search", "/pos-guest",         "/pos-bill",
                                 "/pos-expense"};

// The till's typed texts: one letter, a word, two words (searched by their unaccented
// form as a shop keeper types them) and a product's SKU, which the field also looks up.
QStringList typedTexts(int products) {
  return {QStringLiteral("s"), QStringLiteral("samsung"), QStringLiteral("cap sac"),
          BenchFixture::productSku(products / 2 + 7)};
}
QString typedKey(const QString& text, int products) {
  return text == BenchFixture::productSku(products / 2 + 7)
             ? QStringLiteral("till: type an SKU (%1 keys)").arg(text.size())
             : QStringLiteral("till: type \"%1\"").arg(text);
}

// The limit of one measurement. Work that is still running then, while the window
// answered, is reported with the longest gap so far; a window that does not answer is
// cut by the parent.
int limitMs = 120000;
QElapsedTimer measureClock;
int remainingMs() { return std::max(0, limitMs - int(measureClock.elapsed())); }

void begin(const QString& key) {
  std::printf("BEGIN %s\n", qPrintable(key));
  std::fflush(stdout);
  measureClock.start();
}
void result(const QString& key, const QString& value) {
  std::printf("RESULT %s\t%s\n", qPrintable(key), qPrintable(value));
  std::fflush(stdout);
}
// Shown by the parent on its standard error, beside the progress.
void note(const QString& text) {
  std::printf("NOTE %s\n", qPrintable(text));
  std::fflush(stdout);
}
QString ms(double value) { return QStringLiteral("%1 ms").arg(qRound(value)); }
// The longest gap of a measurement that ended (`done`) or ran out of time.
QString gap(const Heartbeat& heartbeat, bool done) {
  const QString longest = ms(heartbeat.longestGapMs());
  return done ? longest : QStringLiteral("> %1 s (longest gap so far %2)").arg(limitMs / 1000).arg(longest);
}

// Work still running: a view model loading, a progress bar or a busy snack bar on the way.
bool busy(const QWidget* root) {
  for (const ViewModel* vm : root->findChildren<ViewModel*>())
    if (vm->isLoading()) return true;
  for (const QProgressBar* bar : root->findChildren<QProgressBar*>())
    if (bar->isVisible()) return true;
  return false;
}

// The list of a screen: its largest visible scroll area (the card column or the view).
QAbstractScrollArea* listArea(QWidget* screen) {
  QAbstractScrollArea* best = nullptr;
  qint64 bestArea = 0;
  for (QAbstractScrollArea* area : screen->findChildren<QAbstractScrollArea*>()) {
    if (!area->isVisible() || area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) continue;
    const qint64 size = qint64(area->width()) * area->height();
    if (size > bestArea) {
      best = area;
      bestArea = size;
    }
  }
  return best;
}

QWidget* topScreen(Navigator& nav) { return nav.topPage() ? nav.topPage()->screen() : nullptr; }

// Opens the route and waits until its first page is in.
QString openRoute(Navigator& nav, Heartbeat& heartbeat, const QString& route) {
  heartbeat.reset();
  nav.pushNamed(route);
  return gap(heartbeat, runEventsUntil([&] { return !busy(&nav); }, 500, remainingMs()));
}

int runList(Navigator& nav, Heartbeat& heartbeat, const QString& route) {
  const QString openKey = route + QStringLiteral(": open");
  const QString scrollKey = route + QStringLiteral(": scroll to page 5");
  begin(openKey);
  result(openKey, openRoute(nav, heartbeat, route));
  QWidget* screen = topScreen(nav);
  QAbstractScrollArea* area = screen ? listArea(screen) : nullptr;
  if (!area) {
    result(scrollKey, QStringLiteral("no list"));
    return 0;
  }
  begin(scrollKey);
  heartbeat.reset();
  QScrollBar* bar = area->verticalScrollBar();
  QList<int> ends;
  bool done = true;
  for (int i = 0; i < kScrolls && done; ++i) {
    bar->setValue(bar->maximum());
    done = runEventsUntil([&] { return !busy(&nav); }, 300, remainingMs());
    ends << bar->maximum();
  }
  result(scrollKey, gap(heartbeat, done));
  QStringList heights;
  for (int end : ends) heights << QString::number(end);
  note(QStringLiteral("%1: scroll range after each scroll: %2").arg(route, heights.join(QStringLiteral(", "))));
  return 0;
}

void postKey(QWidget* target, QChar ch) {
  int key = Qt::Key_unknown;
  if (ch.isLetter() && ch.unicode() < 128) key = Qt::Key_A + (ch.toUpper().unicode() - 'A');
  else if (ch.isDigit()) key = Qt::Key_0 + (ch.unicode() - '0');
  else if (ch == QLatin1Char(' ')) key = Qt::Key_Space;
  const Qt::KeyboardModifiers modifiers = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, modifiers, QString(ch)));
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, modifiers, QString(ch)));
}

// One key every 120 ms into the till's code field, then the field's pauses (the search,
// the SKU's look-up and hand-over) run out.
int runTyping(Navigator& nav, Heartbeat& heartbeat, const QString& text, int products) {
  const QString key = typedKey(text, products);
  nav.pushNamed(QStringLiteral("/pos"));
  runEventsUntil([&] { return !busy(&nav); }, 1000, kSetupDeadlineMs);
  auto* sell = qobject_cast<SellScreen*>(topScreen(nav));
  QLineEdit* field = sell && sell->codeInput() ? sell->codeInput()->findChild<QLineEdit*>() : nullptr;
  if (!field) {
    result(key, QStringLiteral("no code field"));
    return 0;
  }
  field->setFocus();
  begin(key);
  heartbeat.reset();
  for (int i = 0; i < text.size(); ++i) {
    QTimer::singleShot(i * kKeyIntervalMs, field, [field, ch = text.at(i)] { postKey(field, ch); });
  }
  runEventsFor(int(text.size() - 1) * kKeyIntervalMs + 1);
  const bool done = runEventsUntil([&] { return !busy(&nav); },
                                   CodeInputField::kPauseMs + CodeInputField::kHandOverMs + 300, remainingMs());
  result(key, gap(heartbeat, done));
  note(QStringLiteral("%1: field shows \"%2\"").arg(key, field->text()));
  return 0;
}

bool snackShown(Navigator& nav) { return !SnackBar::visibleIn(&nav).isEmpty(); }
QString snackText(Navigator& nav) {
  const QList<SnackBar*> bars = SnackBar::visibleIn(&nav);
  return bars.isEmpty() ? QString() : bars.last()->text();
}

// The bills screen's XML import: the file chosen, its preview, then "save".
int runXml(Navigator& nav, Heartbeat& heartbeat, const QString& cache) {
  const QString key = QStringLiteral("import a 2 MB e-invoice XML");
  nav.pushNamed(QStringLiteral("/pos-bill"));
  runEventsUntil([&] { return !busy(&nav); }, 500, kSetupDeadlineMs);
  auto* bills = qobject_cast<bills::IndexScreen*>(topScreen(nav));
  if (!bills) {
    result(key, QStringLiteral("no bills screen"));
    return 0;
  }
  const QString path = FixtureCache::invoiceXml(cache);
  bills->filePicker = [path] { return std::optional<QString>(path); };
  FileDialogs::setAnswer([path](FileDialogs::Kind, const QString&) { return path; });
  begin(key);
  heartbeat.reset();
  bills->handleMenuAction(bills::IndexScreen::BillAction::importXml);
  const bool previewed = runEventsUntil([&] { return qobject_cast<bills::XmlPreviewPage*>(topScreen(nav)); }, 0,
                                        remainingMs());
  if (!previewed) {
    // Still reading, or refused with a message.
    result(key, remainingMs() == 0 ? gap(heartbeat, false) : QStringLiteral("no preview (%1)").arg(snackText(nav)));
    return 0;
  }
  const double preview = heartbeat.longestGapMs();
  qobject_cast<bills::XmlPreviewPage*>(topScreen(nav))->saveButton()->click();
  const bool saved = runEventsUntil([&] { return snackShown(nav) && !busy(&nav); }, 0, remainingMs());
  result(key, gap(heartbeat, saved));
  note(QStringLiteral("%1: preview %2, answer \"%3\"").arg(key, ms(preview), snackText(nav)));
  return 0;
}

// The hub's restore: the document chosen in the open dialog, restored, its result shown.
int runRestore(Navigator& nav, Heartbeat& heartbeat, const QString& cache, int products) {
  const QString key = QStringLiteral("restore a 100,000-sale backup");
  nav.pushNamed(QStringLiteral("/pos-action"));
  runEventsUntil([&] { return !busy(&nav); }, 500, kSetupDeadlineMs);
  QWidget* hub = topScreen(nav);
  const QString document = FixtureCache::backupDocument(cache, products);
  FileDialogs::setAnswer([document](FileDialogs::Kind, const QString&) { return document; });
  begin(key);
  heartbeat.reset();
  PosActionPanel::pickAndRestore(hub);
  const bool done = runEventsUntil([&] { return snackShown(nav) && !busy(&nav); }, 0, remainingMs());
  const QString answer = snackText(nav);
  const bool restored = answer == translate(QStringLiteral("restore_success"));
  result(key, !done || restored ? gap(heartbeat, done) : gap(heartbeat, done) + QStringLiteral(" (failed: ") + answer + ')');
  return 0;
}

}  // namespace

namespace AnswerRows {

QList<Row> all() {
  QList<Row> rows;
  for (const QString& route : kListRoutes)
    rows.append({QStringLiteral("list:") + route,
                 {route + QStringLiteral(": open"), route + QStringLiteral(": scroll to page 5")}});
  // The SKU's key names its length, the same at both sizes.
  for (const QString& text : typedTexts(100000)) rows.append({QStringLiteral("type:") + text, {typedKey(text, 100000)}});
  rows.append({QStringLiteral("xml"), {QStringLiteral("import a 2 MB e-invoice XML")}});
  rows.append({QStringLiteral("restore"), {QStringLiteral("restore a 100,000-sale backup")}});
  rows.append({QStringLiteral("startup"), StartupProbe::keys()});
  return rows;
}

int run(const QString& id, int products, const QString& cache, int limitSeconds) {
  limitMs = limitSeconds * 1000;
  if (id == QLatin1String("startup")) return StartupProbe::run(products, cache, limitMs);
  QTemporaryDir databaseDir;
  if (!FixtureCache::copyDatabase(cache, products, databaseDir.path())) {
    note(QStringLiteral("cannot copy the fixture's database"));
    return 2;
  }
  ScreenWorld world(QStringLiteral(POS_DATA_DIR), databaseDir.path());
  AppTheme::apply();
  Navigator nav(AppRoutes::routes());
  nav.resize(kWidth, kHeight);
  nav.show();
  Heartbeat heartbeat;
  runEventsFor(200);

  if (id.startsWith(QLatin1String("list:"))) return runList(nav, heartbeat, id.mid(5));
  if (id.startsWith(QLatin1String("type:"))) {
    // The SKU row is named by the 100,000 catalogue; each size types its own SKU.
    const QString text = id.mid(5);
    const bool sku = text == BenchFixture::productSku(100000 / 2 + 7);
    return runTyping(nav, heartbeat, sku ? BenchFixture::productSku(products / 2 + 7) : text, products);
  }
  if (id == QLatin1String("xml")) return runXml(nav, heartbeat, cache);
  if (id == QLatin1String("restore")) return runRestore(nav, heartbeat, cache, products);
  note(QStringLiteral("no row %1").arg(id));
  return 2;
}

}  // namespace AnswerRows
