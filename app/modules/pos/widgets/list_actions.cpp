/*
 * Builds a tool button that, on each click, builds a fresh pop-up menu. The menu holds the three
 * built-in list entries and then the screen's extra entries, each wired to the callback it was
 * given. The menu is created per click and deletes itself on close, so a setCanDelete call takes
 * effect at the next opening and never changes a menu that is already open. Entry colours travel
 * as an action property that ColoredMenu writes into the style option's palette, while tinted()
 * recolours the icons.
 */
#include "modules/pos/widgets/list_actions.h"

#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include "config/translations.h"
#include "ui/app_icons.h"

namespace {
constexpr const char* kLabelColor = "labelColor";

// A menu whose entries may carry their own label colour (property "labelColor"):
// QMenu draws every label in the palette's colour otherwise.
class ColoredMenu : public QMenu {
 public:
  using QMenu::QMenu;

 protected:
  // Runs for each item as it is drawn: the base fills the option, then the colour overrides the
  // text roles in the Active and Inactive groups. A disabled entry returns before the override, so
  // it keeps the style's greyed look.
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
    QMenu::initStyleOption(option, action);
    const QColor color = action->property(kLabelColor).value<QColor>();
    if (!color.isValid() || !action->isEnabled()) return;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
      for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::HighlightedText})
        option->palette.setColor(group, role, color);
  }
};

// The icon drawn in one colour, keeping its shape.
QIcon tinted(const QIcon& icon, const QColor& color) {
  // An invalid colour (the default for ListMenuAction::color) or a null icon returns the icon
  // unchanged.
  if (!color.isValid() || icon.isNull()) return icon;
  // Rendered at 24x24, the button's icon size. SourceIn keeps the pixmap's alpha and replaces its
  // colours, so transparent areas stay transparent and only the shape is filled.
  QPixmap pm = icon.pixmap(24, 24);
  QPainter p(&pm);
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(pm.rect(), color);
  p.end();
  return QIcon(pm);
}
}  // namespace

QString listActionName(ListAction action) {
  switch (action) {
    case ListAction::select: return QStringLiteral("ListAction.select");
    case ListAction::selectAll: return QStringLiteral("ListAction.selectAll");
    case ListAction::deleteSelected: return QStringLiteral("ListAction.deleteSelected");
  }
  // Reached only for a value outside the three enumerators, which gives an empty name.
  return {};
}

ListActions::ListActions(bool canDelete, std::function<void()> onSelect, std::function<void()> onSelectAll,
                         std::function<void()> onDeleteSelected, QList<ListMenuAction> extraActions, QWidget* parent)
    : QToolButton(parent), canDelete_(canDelete), onSelect_(std::move(onSelect)), onSelectAll_(std::move(onSelectAll)),
      onDeleteSelected_(std::move(onDeleteSelected)), extra_(std::move(extraActions)) {
  setObjectName(QStringLiteral("listActions"));
  setIcon(AppIcons::icon(AppIcon::More, Qt::white));
  setIconSize(QSize(24, 24));
  setToolTip(translate(QStringLiteral("create")));
  setAutoRaise(true);
  connect(this, &QToolButton::clicked, this, [this] {
    QMenu* menu = buildMenu();
    // The menu is parented to the button, so without this each click would leave one more hidden
    // menu on the button.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(mapToGlobal(QPoint(0, height())));
  });
}

void ListActions::setCanDelete(bool canDelete) { canDelete_ = canDelete; }

QMenu* ListActions::buildMenu() {
  auto* menu = new ColoredMenu(this);
  menu->setObjectName(QStringLiteral("listActionsMenu"));
  const QColor redAccent(0xff, 0x52, 0x52);
  // Each callback runs once per choice; closing the menu runs nothing.
  QAction* select = menu->addAction(AppIcons::icon(AppIcon::CheckBox), translate(QStringLiteral("select")));
  // Tags the entry with a name that does not change with the translated label.
  select->setData(listActionName(ListAction::select));
  connect(select, &QAction::triggered, this, [this] { if (onSelect_) onSelect_(); });
  QAction* all = menu->addAction(AppIcons::icon(AppIcon::SelectAll), translate(QStringLiteral("select_all")));
  all->setData(listActionName(ListAction::selectAll));
  connect(all, &QAction::triggered, this, [this] { if (onSelectAll_) onSelectAll_(); });
  QAction* del = menu->addAction(AppIcons::icon(AppIcon::Delete, redAccent), translate(QStringLiteral("delete_selected")));
  del->setData(listActionName(ListAction::deleteSelected));
  QFont bold = menu->font();
  bold.setBold(true);
  del->setFont(bold);
  del->setProperty(kLabelColor, redAccent);
  // Read only while the menu is built: the entry's enabled state follows canDelete_ as it was at
  // this click.
  del->setEnabled(canDelete_);
  connect(del, &QAction::triggered, this, [this] { if (onDeleteSelected_) onDeleteSelected_(); });
  for (const ListMenuAction& extra : extra_) {
    // The entry's colour tints its icon and its label.
    QAction* action = menu->addAction(tinted(extra.icon, extra.color), extra.label);
    action->setFont(bold);
    if (extra.color.isValid()) action->setProperty(kLabelColor, extra.color);
    // The callback is copied into the lambda, which captures neither `this` nor the element of
    // extra_.
    auto onTap = extra.onTap;
    connect(action, &QAction::triggered, this, [onTap] { if (onTap) onTap(); });
  }
  menu->setStyleSheet(QStringLiteral("QMenu::item { padding: 6px 24px 6px 12px; }"));
  return menu;
}
