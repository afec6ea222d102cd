// Accessible menu items: their name without the shortcut column, the shortcut as key binding.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/accessibility/accessible_menus.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>

namespace {

// The menu or menu bar an action stands in.
QWidget* owner_of(const QAction* action) {
    // An action may be associated with several objects. The first menu or menu bar among them is
    // taken, and others, such as a toolbar, are passed over.
    for (QObject* o : action->associatedObjects())
        if (qobject_cast<QMenu*>(o) || qobject_cast<QMenuBar*>(o))
            return static_cast<QWidget*>(o);
    // With no owner the factory below makes no interface for the action.
    return nullptr;
}

// One menu item as an accessible object. It keeps no copy of text or state but reads both from the
// QAction at each call, so a changed caption or check mark needs no update here.
class MenuItemInterface : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    MenuItemInterface(QAction* action, QWidget* owner) : action_(action), owner_(owner) {}

    bool isValid() const override { return action_ && owner_; }
    QObject* object() const override { return action_.data(); }
    QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
    // The only possible child is the item's submenu, so a point (in screen pixels) either lies in
    // that or hits nothing.
    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* c = child(0);
        return c && c->rect().contains(x, y) ? c : nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner_.data()); }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && action_ && action_->menu() ? QAccessible::queryAccessibleInterface(action_->menu())
                                                        : nullptr;
    }
    int childCount() const override { return action_ && action_->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* c) const override {
        // The null test comes first: an item without a submenu has a null child(0), and a null
        // argument would otherwise match it and give 0.
        return c && c == child(0) ? 0 : -1;
    }
    QString text(QAccessible::Text t) const override {
        if (!action_)
            return QString();
        if (t == QAccessible::Name)
            return menu_item_name(action_->text());
        if (t == QAccessible::Accelerator)
            return menu_item_key_binding(action_->text());
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // actionGeometry is relative to the owner. Only the corner has to be mapped to the screen, the
    // size stays the same.
    QRect rect() const override {
        if (!isValid())
            return QRect();
        QRect r;
        if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()))
            r = bar->actionGeometry(action_);
        else if (auto* menu = qobject_cast<QMenu*>(owner_.data()))
            r = menu->actionGeometry(action_);
        return QRect(owner_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        // The early return protects the lines below, which use action_ and owner_ without further
        // tests.
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        if (!action_->isEnabled())
            s.disabled = true;
        if (!action_->isVisible() || !owner_->isVisible())
            s.invisible = true;
        if (action_->isCheckable()) {
            s.checkable = true;
            s.checked = action_->isChecked();
        }
        if (action_->menu())
            s.hasPopup = true;
        // The owner knows which item is highlighted. action_ is not null here, so an owner without
        // an active item (nullptr) never makes this item focused.
        QAction* active = nullptr;
        if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()))
            active = bar->activeAction();
        else if (auto* menu = qobject_cast<QMenu*>(owner_.data()))
            active = menu->activeAction();
        if (active == action_) {
            s.focused = true;
            s.hotTracked = true;
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // The action interface is the second base class and has its own address within the object.
        // The cast must be made before the pointer becomes void*, or the caller would use the
        // wrong base.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    // An item offers a single action: opening its submenu if it has one, otherwise being pressed.
    // Separators and disabled items offer none.
    QStringList actionNames() const override {
        if (!action_ || action_->isSeparator() || !action_->isEnabled())
            return {};
        return {action_->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override {
        if (!isValid() || !action_->isEnabled())
            return;
        if (name == pressAction()) {
            // The same path as a choice by the user: a checkable item toggles and the action's
            // signals are sent.
            action_->trigger();
        } else if (name == showMenuAction()) {
            // Asked again while the submenu is open, the action closes it. Otherwise the owner
            // makes the item its active one, as when the user moves there.
            if (action_->menu() && action_->menu()->isVisible())
                action_->menu()->hide();
            else if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()))
                bar->setActiveAction(action_);
            else if (auto* menu = qobject_cast<QMenu*>(owner_.data()))
                menu->setActiveAction(action_);
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (!action_ || name != pressAction())
            return {};
        const QString key = menu_item_key_binding(action_->text());
        return key.isEmpty() ? QStringList() : QStringList{key};
    }

  private:
    // An interface can outlive its action or menu. QPointer turns null when they are deleted,
    // which isValid() and the other methods test for.
    QPointer<QAction> action_;
    QPointer<QWidget> owner_;
};

// Qt offers objects of all kinds to this function. nullptr means "not mine" and leaves the object
// to other factories.
QAccessibleInterface* menu_item_factory(const QString&, QObject* object) {
    auto* action = qobject_cast<QAction*>(object);
    if (!action)
        return nullptr;
    QWidget* owner = owner_of(action);
    return owner ? new MenuItemInterface(action, owner) : nullptr;
}

}  // namespace

QString menu_item_name(const QString& text) {
    const QString shown = text.left(text.indexOf(QLatin1Char('\t')));  // the whole text without a tab
    QString name;
    name.reserve(shown.size());
    // Both cases skip the ampersand and take the character after it: "Save && E&xit" becomes "Save
    // & Exit". An ampersand at the very end has no character after it and is dropped, so shown[i]
    // stays within the text.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // "&&" stands for one ampersand; a single one marks the mnemonic.
        if (shown[i] == QLatin1Char('&') && i + 1 < shown.size())
            ++i;
        else if (shown[i] == QLatin1Char('&'))
            continue;
        name += shown[i];
    }
    return name;
}

// Takes what follows the first tab, the same tab at which menu_item_name stops. Without the test
// for a missing tab, mid(0) would return the whole caption as a shortcut.
QString menu_item_key_binding(const QString& text) {
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QString() : text.mid(tab + 1).trimmed();
}

void install_accessible_menus() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(menu_item_factory);
        installed = true;
    }
}
