#pragma once

#include <QString>
#include <QWidget>

class RouteContext;

namespace settings {

// The About page: logo, name and version, the community's policy pages and website, and
// the account deletion notice (which changes nothing).
class AboutScreen : public QWidget {
  Q_OBJECT
 public:
  explicit AboutScreen(RouteContext& ctx, QWidget* parent = nullptr);

  // The community server's address without a trailing "/", "" when it is not set.
  static QString communityBase();
  // base + "/" + the translated "post_prefix" (encoded as one path segment) + page.
  static QString postPageUrl(const QString& page);

 private:
  void openLink(const QString& url);
  void confirmDeleteAccount();
};

}  // namespace settings
