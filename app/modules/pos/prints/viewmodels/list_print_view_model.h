#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "config/notify_back.h"
#include "config/view_model.h"
#include "modules/pos/prints/models/print_template_model.h"

// The template list: pages of 20 templates (newest first) with a name search, the
// deletion of selected templates and the sample generation.
class ListPrintViewModel : public ViewModel {
  Q_OBJECT

 public:
  explicit ListPrintViewModel(QObject* parent = nullptr) : ViewModel(parent) {}

  bool hasMore = true;
  int page = 1;
  QString keyword;
  QList<PrintTemplateModel> items;

  // The first page for the keyword ("" when none). A page that cannot be read keeps the
  // list shown and offers no further page.
  void loadDatas(const std::optional<QString>& keyword = std::nullopt);
  // Appends the next page; does nothing while a load runs or when no page is left.
  void loadMore();
  // "select_items_to_delete" without ids; "success" after deleting and reloading with the
  // current keyword; "Có lỗi xảy ra: " + error.
  NotifyBack deleteMultiple(const QList<qint64>& ids);
  // Creates or refreshes the four samples: "save_success", or a failure with the error
  // (the samples written before it stay).
  NotifyBack createSampleTemplates();
};
