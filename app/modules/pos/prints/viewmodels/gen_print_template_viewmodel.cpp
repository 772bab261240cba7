/*
 * Builds the four sample product-label templates from a fixed table and stores each one through
 * createOrUpdate, returning the stored models. Each Sample row gives the template's size, layout,
 * default mark and font sizes. element() turns one element's settings into the JSON object that
 * each template's config keeps under "elements".
 */
#include "modules/pos/prints/viewmodels/gen_print_template_viewmodel.h"

namespace {

// An empty isDefault leaves the model's own mark as it is, while 0 sets it explicitly.
struct Sample {
  const char* name;
  const char* description;
  int width, height, row, column;
  std::optional<int> isDefault;
  bool skuVisible, descriptionVisible;
  int titleSize, otherSize;
};

// Every element is bold and centred; only type, priority, uppercase, option, visibility and font
// size vary.
Json element(const char* type, int priority, bool uppercase, const char* option, bool visible, int fontSize) {
  Json e = Json::object();
  e["type"] = type;
  e["visible"] = visible;
  e["uppercase"] = uppercase;
  e["fontWeight"] = "bold";
  e["fontSize"] = fontSize;
  e["align"] = "center";
  e["option_value"] = option;
  e["priority"] = priority;
  return e;
}

}  // namespace

QList<PrintTemplateModel> GenPrintTemplateViewmodel::sampleTemplates() {
  // The second sample is 18 mm high although its name says 19: shops print on it as it is.
  const Sample samples[] = {
      {"Mẫu nhãn Tem nhỏ Small 35x10", "Nhãn 35 x 10 mm, 1 hàng", 35, 10, 4, 1, 0, false, false, 6, 6},
      {"Mẫu nhãn Tem vừa 35*19", "Nhãn 35 x 19 mm, 1 hàng", 35, 18, 4, 1, 0, true, false, 6, 6},
      {"Mẫu nhãn trung bình 80x40", "Nhãn 80x40 mm, 2 hàng", 80, 40, 2, 2, std::nullopt, true, false, 10, 10},
      {"Mẫu nhãn lớn", "Nhãn 100x60 mm, 3 hàng", 100, 60, 3, 3, std::nullopt, true, true, 12, 10},
  };
  QList<PrintTemplateModel> list;
  for (const Sample& s : samples) {
    PrintTemplateModel m;
    m.name = QString::fromUtf8(s.name);
    m.type = QStringLiteral("product_label");
    m.description = QString::fromUtf8(s.description);
    m.width = s.width;
    m.height = s.height;
    m.row = s.row;
    m.column = s.column;
    if (s.isDefault) m.isDefault = *s.isDefault;
    Json elements = Json::array();
    // The five elements take fixed priorities 1 to 5, and only the title is upper-cased. The
    // sample decides whether sku and description are visible; title, variant and price always are.
    elements.push_back(element("title", 1, true, "only_row", true, s.titleSize));
    elements.push_back(element("variant", 2, false, "row_and_price", true, s.otherSize));
    elements.push_back(element("price", 3, false, "only_row", true, s.otherSize));
    elements.push_back(element("sku", 4, false, "barcode", s.skuVisible, s.otherSize));
    elements.push_back(element("description", 5, false, "none", s.descriptionVisible, s.otherSize));
    m.config = Json{{"elements", elements}};
    list << m;
  }
  return list;
}

NotifyBack GenPrintTemplateViewmodel::createSampleTemplates() {
  QList<PrintTemplateModel> stored;
  // No transaction wraps the loop, so each createOrUpdate stands alone. The returned list holds
  // the models it gives back, not the inputs.
  for (PrintTemplateModel& sample : sampleTemplates()) stored << PrintTemplateModel::createOrUpdate(sample);
  return NotifyBack::ok(QStringLiteral("save_success"), QVariant::fromValue(stored));
}
