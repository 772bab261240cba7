#include <benchmark/benchmark.h>

#include <QBuffer>

#include "config/app_paths.h"
#include "modules/pos/prints/viewmodels/gen_print_template_viewmodel.h"
#include "modules/pos/prints/widgets/print_service_product_label.h"

// The label sheet of 1,000 labels on the 35 x 18 mm sample, on a 100 x 150 mm label
// printer's paper: the grid and the drawing into the PDF (63 pages), without the disk.
static void BM_LabelSheet1000(benchmark::State& state) {
  AppPaths::setDataDir(QStringLiteral(POS_DATA_DIR));  // the asset fonts
  const PrintTemplateModel tpl = GenPrintTemplateViewmodel::sampleTemplates().at(1);
  const PrinterDevice printer{"Zebra", "usb", "USB001", 100, 150, 203};
  QList<QVariantMap> labels;
  for (int i = 0; i < 1000; ++i)
    labels << QVariantMap{{"productName", QStringLiteral("Ốp lưng iPhone 15 Pro Max chống sốc %1").arg(i)},
                          {"variantName", QStringLiteral("Đen nhám")},
                          {"price", 1250000.0 + i},
                          {"sku", QStringLiteral("OPL15PM_%1").arg(i)}};
  qint64 bytes = 0;
  for (auto _ : state) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const QList<PrintPage> pages = LabelSheetLayout::buildPrintPages(labels, printer, tpl);
    PrintServiceProductLabel::writeDocument(&out, pages, printer, tpl);
    bytes = out.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["pdf_bytes"] = double(bytes);
}
BENCHMARK(BM_LabelSheet1000)->Unit(benchmark::kMillisecond);
