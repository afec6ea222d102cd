// The status bar's accessible object and its parts, and the few change events a reader gets.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/accessibility/status_bar_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/drawing/status_bar.h"

namespace {

// Gives the status bar and its parts accessible interfaces, and turns changes of a part into name
// and description events. The factory makes the bar's interface, which makes a part's interface
// when first asked for it and finds it again by its id. An announced change only sets the part's
// bit in the bar; the first bit starts a timer, and when it fires the part's present strings are
// compared with those last told. Readers and events get the strings from the same two functions,
// which index the parts unchecked, so their callers test the index first.
bool part_exists(const StatusBar* bar, int part) {
    return bar && part >= 0 && part < static_cast<int>(bar->parts.size());
}

// The name of a part: its text, or what the owner of a drawn part says it shows.
QString part_name(const StatusBar& bar, int part) {
    const StatusPart& p = bar.parts[static_cast<std::size_t>(part)];
    if (!p.draw)
        return QString::fromStdString(p.text);
    // A drawn part's own text is not used; without a callback its name is empty.
    return p.accessible_name ? QString::fromStdString(p.accessible_name()) : QString();
}

QString part_description(const StatusBar& bar, int part) {
    const StatusPart& p = bar.parts[static_cast<std::size_t>(part)];
    return p.draw && p.accessible_description ? QString::fromStdString(p.accessible_description()) : QString();
}

// Refers to its part by index, so it reads what the bar holds at the time of the call. Once the
// bar is gone or has too few parts, it is invalid and its texts and rectangle are empty.
class StatusPartInterface : public QAccessibleInterface {
  public:
    StatusPartInterface(StatusBar* bar, int part) : bar_(bar), part_(part) {}
    bool isValid() const override { return part_exists(bar_.data(), part_); }
    // No QObject stands for a part, so its interface can be found only by its registered id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return QString();
        if (t == QAccessible::Name)
            return part_name(*bar_, part_);
        if (t == QAccessible::Description)
            return part_description(*bar_, part_);
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return QRect();
        const QRect r = status_part_rect(*bar_, part_);
        // Accessible rectangles are in screen coordinates; childAt compares its point with this
        // one.
        return QRect(bar_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        return isValid() && bar_->parts[static_cast<std::size_t>(part_)].draw ? QAccessible::Graphic
                                                                              : QAccessible::StaticText;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        if (!isValid() || !bar_->isVisible())
            s.invisible = true;
        return s;
    }

  private:
    QPointer<StatusBar> bar_;
    int part_;
};

class StatusBarInterface : public QAccessibleWidget {
  public:
    explicit StatusBarInterface(StatusBar* bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}
    ~StatusBarInterface() override {
        std::vector<QAccessible::Id> ids;
        // Emptied first, so that a call arriving during the deletions finds no id of a deleted
        // part.
        ids.swap(parts_);
        for (QAccessible::Id id : ids)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }
    StatusBar* bar() const { return static_cast<StatusBar*>(widget()); }
    int childCount() const override { return static_cast<int>(bar()->parts.size()); }
    QAccessibleInterface* child(int index) const override {
        if (!part_exists(bar(), index))
            return nullptr;
        // Slots fill on demand: asking for part 3 first makes four, with 0 in slots 0 to 2 for
        // "not made yet".
        if (parts_.size() <= static_cast<std::size_t>(index))
            parts_.resize(static_cast<std::size_t>(index) + 1, 0);
        QAccessible::Id& id = parts_[static_cast<std::size_t>(index)];
        // An id that Qt no longer knows is replaced by a new interface below.
        if (QAccessibleInterface* known = id ? QAccessible::accessibleInterface(id) : nullptr)
            return known;
        auto* part = new StatusPartInterface(bar(), index);
        // Registering hands the interface to Qt, which keeps it until the destructor deletes it by
        // id.
        id = QAccessible::registerAccessibleInterface(part);
        return part;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < parts_.size(); ++i)
            if (parts_[i] && QAccessible::accessibleInterface(parts_[i]) == child)
                return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y))
                return c;
        return nullptr;
    }

  private:
    mutable std::vector<QAccessible::Id> parts_;
};

QAccessibleInterface* status_bar_factory(const QString&, QObject* object) {
    // Null for any other object leaves it to Qt's other factories.
    auto* bar = dynamic_cast<StatusBar*>(object);
    return bar ? new StatusBarInterface(bar) : nullptr;
}

void tell_pending_parts(StatusBar* bar) {
    const unsigned pending = bar->accessible_pending;
    // Cleared before anything else: left set on the early return, the bits would keep
    // announce_status_part from starting a timer again. A change announced while the events run
    // gets a timer of its own.
    bar->accessible_pending = 0;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(bar);
    if (!iface)
        return;
    bar->accessible_told.resize(bar->parts.size());
    for (int i = 0; i < static_cast<int>(bar->parts.size()) && i < 32; ++i) {
        // Pending 5, for example, means parts 0 and 2.
        if (!(pending & (1u << i)))
            continue;
        auto& told = bar->accessible_told[static_cast<std::size_t>(i)];
        const std::string name = part_name(*bar, i).toStdString();
        const std::string description = part_description(*bar, i).toStdString();
        QAccessibleInterface* part = iface->child(i);
        if (!part)
            continue;
        // A name that changed and changed back within the interval sends nothing.
        if (name != told.first) {
            QAccessibleEvent event(part, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
        if (description != told.second) {
            QAccessibleEvent event(part, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
        }
        told = {name, description};
    }
}

}  // namespace

void install_status_bar_accessible() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(status_bar_factory);
        installed = true;
    }
}

void announce_status_part(StatusBar& bar, int part) {
    // The mask has a bit for parts 0 to 31 only; later parts are readable but send no events.
    if (!QAccessible::isActive() || part < 0 || part >= 32)
        return;
    // Read before the bit is set: part 0 makes the mask 1 and starts the timer, part 2 then makes
    // it 5 and joins the same timer.
    const bool waiting = bar.accessible_pending != 0;
    bar.accessible_pending |= 1u << part;
    // With the bar as context, Qt drops the call if the bar is destroyed first, so the captured
    // pointer stays valid.
    if (!waiting)
        QTimer::singleShot(status_announce_interval_ms, &bar, [b = &bar] { tell_pending_parts(b); });
}
