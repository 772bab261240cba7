#pragma once

#include <QString>

class AppBar;
class QWidget;

namespace community {

// The 40 px title bar of the community pages, title centred. `dark`: the blue-grey bar
// of the chat and thread pages (white title 14 px medium, white back arrow 18 px).
AppBar* compactAppBar(const QString& title, QWidget* parent, bool dark = false);

// Qt rich text of server HTML (no scripts run) with `css` applied to every element.
QString styledHtml(const QString& html, const QString& css);

}  // namespace community
