// The accessibility bus of a test display, as a screen reader reaches the game through it: a
// private session bus with the AT-SPI bus and its registry, the game's tree read and its events
// heard through Debian's pyatspi.
#pragma once

#include "desktop.h"

#include <QList>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace e2e {

// One object of an application's tree as AT-SPI shows it.
struct AccessibleNode {
    int depth = 0;
    QString role; // AT-SPI's role name: "image", "notification", "push button", "alert"
    QStringList states; // "focused", "showing", ...
    QRect extents; // on the screen
    QString name;
    QString description;

    bool has(const QString& state) const { return states.contains(state); }
};

// An application's tree in depth-first order, as read at one moment; empty when the
// application was not on the bus.
class AccessibleTree {
public:
    AccessibleTree() = default;
    explicit AccessibleTree(QList<AccessibleNode> nodes) : nodes_(std::move(nodes)) {}

    bool isEmpty() const { return nodes_.isEmpty(); }
    const QList<AccessibleNode>& nodes() const { return nodes_; }

    // The object with the keyboard focus that has no focused object inside it, or null.
    const AccessibleNode* focused() const;
    // The innermost object of this role whose extents hold the point on the screen, or null.
    const AccessibleNode* at(QPoint screen, const QString& role) const;
    QList<const AccessibleNode*> withRole(const QString& role) const;
    // The whole subtree under `node`, without it.
    QList<const AccessibleNode*> inside(const AccessibleNode* node) const;
    // The tree as the probe printed it, for a failure message.
    QString dump() const;

private:
    QList<AccessibleNode> nodes_;
};

// One event as the listener heard it; the name is the one the object had when it was heard.
struct AccessibleEvent {
    QString type; // "object:state-changed:showing", "window:activate"
    int detail = 0;
    QString role;
    QString name;
};

// The bus for one desktop. Everything it starts runs with the desktop's HOME and display and
// stops with it, also when the test program dies.
class AccessibilityBus {
public:
    explicit AccessibilityBus(const Desktop& desktop);
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // Fails when the session bus, the AT-SPI bus launcher or the probe is missing or slow.
    bool start(QString* error);
    // Ends every process on this session bus by its id (the launcher, the AT-SPI bus and its
    // registry, the listener, whatever else joined it), then the bus itself; false, with the
    // survivors in `error`, when one of them would not end.
    bool stop(QString* error = nullptr);

    // What a program adds to the desktop's environment to be seen on this bus.
    QProcessEnvironment clientEnvironment() const;

    // Starts hearing "showing" events; they are kept from then on.
    bool listen(QString* error);
    QList<AccessibleEvent> events() const;

    // The application's tree now.
    AccessibleTree tree(const QString& app, QString* error = nullptr) const;
    // Reads the tree until `done` holds or the time is up; the last tree read.
    AccessibleTree waitForTree(const QString& app,
                               const std::function<bool(const AccessibleTree&)>& done,
                               int timeoutMs) const;
    // Waits for an event that `match` accepts; whether one came.
    bool waitForEvent(const std::function<bool(const AccessibleEvent&)>& match,
                      int timeoutMs) const;

    // The processes that run on this session bus now, by id; the test's own process is never
    // one of them.
    QList<qint64> processesOnBus() const;

private:
    QProcessEnvironment probeEnvironment() const;
    QByteArray probe(const QStringList& args, int* exitCode, QString* error) const;

    const Desktop& desktop_;
    QString socket_;
    QString address_;
    QString eventsFile_;
    std::unique_ptr<QProcess> sessionBus_;
    std::unique_ptr<QProcess> launcher_;
    std::unique_ptr<QProcess> listener_;
};

} // namespace e2e
