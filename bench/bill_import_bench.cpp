#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

#include "bill_fixture.h"
#include "config/async.h"

#include "config/database_helper.h"
#include "config/json.h"
#include "config/sql.h"
#include "modules/pos/bills/viewmodels/api_go_bill_view_model.h"
#include "modules/pos/bills/viewmodels/import_pdf_view_model.h"
#include "modules/pos/bills/viewmodels/import_xml_view_model.h"
#include "modules/pos/bills/viewmodels/xml_import_view_model.h"
#include "support/minimal_pdf.h"

// The three ways invoices come in besides the XML file: a tax-helper download folder, the
// server's invoice list, and the text of a PDF invoice. Each runs on a file database of
// its own in a private temporary folder.

namespace {

QByteArray portalInvoice(const QString& series, int lines) {
  QByteArray items;
  for (int i = 0; i < lines; ++i)
    items += QStringLiteral("<HHDVu><MHHDVu>%1-%2</MHHDVu><THHDVu>Ốp lưng mẫu %2</THHDVu><DVTinh>Cái</DVTinh>"
                            "<SLuong>%3</SLuong><DGia>%4</DGia></HHDVu>")
                 .arg(series)
                 .arg(i)
                 .arg(1 + i % 5)
                 .arg(10000 + i * 1000)
                 .toUtf8();
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><HDon><DLHDon><TTChung><PBan>2.1.0</PBan><KHHDon>" +
         series.toUtf8() +
         "</KHHDon><SHDon>1</SHDon><NLap>2025-04-01</NLap><HTTToan>TM</HTTToan></TTChung><NDHDon>"
         "<NBan><Ten>Công ty A</Ten><MST>0101</MST></NBan><NMua><Ten>Shop B</Ten><MST>0202</MST></NMua><DSHHDVu>" +
         items +
         "</DSHHDVu><TToan><THTTLTSuat><LTSuat><TSuat>10%</TSuat></LTSuat></THTTLTSuat><TgTCThue>1000000</TgTCThue>"
         "</TToan></NDHDon></DLHDon><MCCQT>M1" +
         series.toUtf8() + "</MCCQT></HDon>";
}

// A download folder of `invoices` invoices of `lines` lines; series unique per `run`.
QString downloadFolder(const QString& root, int run, int invoices, int lines) {
  const QString base = QDir(root).filePath(QStringLiteral("run%1").arg(run));
  Json list = Json::array();
  for (int i = 0; i < invoices; ++i) {
    const QString folder = QDir(base).filePath(QString::number(i));
    QDir().mkpath(folder);
    QFile f(QDir(folder).filePath(QStringLiteral("invoice.xml")));
    f.open(QIODevice::WriteOnly);
    f.write(portalInvoice(QStringLiteral("R%1I%2").arg(run).arg(i), lines));
    list.push_back(Json{{"path", folder.toStdString()}});
  }
  QFile f(QDir(base).filePath(QStringLiteral("danh-sach-tai-ve.json")));
  f.open(QIODevice::WriteOnly);
  f.write(QByteArray::fromStdString(list.dump()));
  return base;
}

// A plain PDF of `pages` pages of invoice-like text in a standard font.
QByteArray pdfOfPages(int pages) {
  return MinimalPdf::build(pages, [](int p) {
    QByteArray text = "BT /F1 10 Tf 40 800 Td 12 TL\n";
    for (int line = 0; line < 60; ++line)
      text += "(MST: 0101234567 Dia chi: 12 Le Loi Email: a@b.vn Invoice No: " + QByteArray::number(p * 100 + line) +
              " Tong: 1.000.000) '\n";
    return text + "ET";
  });
}

}  // namespace

// A 2 MB e-invoice file (about 9,000 goods lines) of the series `code`, at `path`.
void write2MbInvoice(const QString& path, const QString& code) {
  int items = 8000;
  QByteArray xml = BenchFixture::invoiceXml(items, code);
  while (xml.size() < 2 * 1024 * 1024) xml = BenchFixture::invoiceXml(items += 250, code);
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(xml);
}

// The longest time the UI thread did not answer while `work` ran its event loop: a 1 ms
// timer on the UI thread and the largest gap between two of its ticks.
template <typename Work>
double longestUiGapMs(Work work) {
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0;
  qint64 longest = 0;
  QTimer heartbeat;
  heartbeat.setInterval(1);
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  heartbeat.start();
  last = clock.nsecsElapsed();
  work();
  longest = std::max(longest, clock.nsecsElapsed() - last);
  return double(longest) / 1e6;
}

// A database file of its own in a private folder for one benchmark, the previous one
// given back at the end.
struct OwnDatabase {
  QTemporaryDir dir;
  QString previous = QFileInfo(DatabaseHelper::instance().databasePath()).absolutePath();
  OwnDatabase() { DatabaseHelper::instance().setDirectory(dir.path()); }
  ~OwnDatabase() { DatabaseHelper::instance().setDirectory(previous); }
  // A 2 MB invoice file for the run `run`, a new series each.
  QString invoice(int run) const {
    const QString path = dir.filePath(QStringLiteral("invoice%1.xml").arg(run));
    write2MbInvoice(path, QStringLiteral("BIG%1").arg(run));
    return path;
  }
};

// Importing a 2 MB XML file as the invoice list does it: read and parsed on a worker,
// then stored on a worker connection. Each run a new invoice series. The counter
// "ui_gap_ms" is the longest the UI thread did not answer meanwhile (the worst run).
static void BM_XmlImport2MB(benchmark::State& state) {
  const OwnDatabase own;
  ImportXmlViewModel vm;
  int run = 0;
  double worstGap = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString path = own.invoice(++run);
    state.ResumeTiming();
    NotifyBack result;
    worstGap = std::max(worstGap, longestUiGapMs([&] {
      result = awaitFuture(vm.selectFile([&] { return std::optional<QString>(path); }));
      if (result.status) result = awaitFuture(vm.saveBill(QStringLiteral("0312345678"), result.data.value<XmlInvoice>()));
    }));
    if (!result.status) state.SkipWithError((result.message + " " + result.catchError).toUtf8().constData());
  }
  state.counters["ui_gap_ms"] = worstGap;
}
BENCHMARK(BM_XmlImport2MB)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same import done on the UI thread, as it was before the workers: the whole time
// is time the window does not answer.
static void BM_XmlImport2MBOnUiThread(benchmark::State& state) {
  const OwnDatabase own;
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString path = own.invoice(++run);
    state.ResumeTiming();
    NotifyBack result = ImportXmlViewModel::viewXml(path);
    if (result.status) result = ImportXmlViewModel::storeBill(QStringLiteral("0312345678"), result.data.value<XmlInvoice>().map());
    if (!result.status) state.SkipWithError((result.message + " " + result.catchError).toUtf8().constData());
  }
}
BENCHMARK(BM_XmlImport2MBOnUiThread)->Unit(benchmark::kMillisecond)->Iterations(5);

// 200 invoices of 10 lines from one download folder, each a new set of invoices.
static void BM_PortalImport200x10(benchmark::State& state) {
  QTemporaryDir own;
  const QString previous = QFileInfo(DatabaseHelper::instance().databasePath()).absolutePath();
  DatabaseHelper::instance().setDirectory(own.path());
  XmlImportViewModel vm;
  vm.companyTaxCode = QStringLiteral("0202");
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString folder = downloadFolder(own.path(), ++run, 200, 10);
    state.ResumeTiming();
    const NotifyBack result = vm.printDownloadedJson(folder);
    if (!result.status || result.data.toMap().value("stored").toInt() != 200)
      state.SkipWithError((result.message + " " + result.catchError).toUtf8().constData());
  }
  DatabaseHelper::instance().setDirectory(previous);
}
BENCHMARK(BM_PortalImport200x10)->Unit(benchmark::kMillisecond)->Iterations(3);

// The server's list of 2,000 invoices of 3 goods, decoded and stored; then the same list
// again, which must add no row.
static void BM_SyncStore2000x3(benchmark::State& state) {
  QTemporaryDir own;
  const QString previous = QFileInfo(DatabaseHelper::instance().databasePath()).absolutePath();
  DatabaseHelper::instance().setDirectory(own.path());
  Json records = Json::array();
  for (int i = 1; i <= 2000; ++i) {
    Json goods = Json::array();
    for (int g = 0; g < 3; ++g)
      goods.push_back(Json{{"id", i * 3 + g}, {"sku", "SKU" + std::to_string(i * 3 + g)}, {"name", "Hàng " + std::to_string(g)}});
    records.push_back(Json{{"id", i}, {"name", "Nhà cung cấp"}, {"total", 1000 + i}, {"type", "in"},
                           {"created_at", "2025-05-01 10:00:00"}, {"item_products", goods}});
  }
  const QByteArray body = QByteArray::fromStdString(Json{{"data", records}}.dump());
  bills::ApiGoBillViewModel vm;
  for (auto _ : state) {
    const Json list = JsonUtil::parse(body)["data"];
    const NotifyBack result = vm.saveBill(list);
    if (!result.status) state.SkipWithError(result.message.toUtf8().constData());
  }
  const int rows = Sql::scalar(QStringLiteral("SELECT count(*) FROM pos_bills")).toInt();
  if (rows != 2000) state.SkipWithError("a repeated sync added rows");
  DatabaseHelper::instance().setDirectory(previous);
}
BENCHMARK(BM_SyncStore2000x3)->Unit(benchmark::kMillisecond)->Iterations(3);

// The text of a PDF invoice file of 20 pages, the most the reading takes.
static void BM_PdfText20Pages(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("invoice.pdf"));
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(pdfOfPages(20));
  file.close();
  for (auto _ : state) {
    QString error;
    const auto text = ImportPdfViewModel::extractPdfText(path, &error);
    if (!text || !text->contains(QStringLiteral("Invoice No: 1959"))) state.SkipWithError("no text");
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_PdfText20Pages)->Unit(benchmark::kMillisecond);
