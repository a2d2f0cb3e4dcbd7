// The accessible interfaces of the game's own kinds of widget, installed once each, and the main
// window's way back from a window over it.
#include "runtime/accessible.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QChildEvent>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QWidget>

void installAccessibleFactory(QAccessible::InterfaceFactory factory)
{
    static QList<QAccessible::InterfaceFactory> installed;
    if (installed.contains(factory))
        return;
    installed.append(factory);
    QAccessible::installFactory(factory);
}

namespace {

class ListRowAccessible final : public QAccessibleWidget {
public:
    explicit ListRowAccessible(QWidget* row) : QAccessibleWidget(row, QAccessible::ListItem) {}
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

} // namespace

QAccessibleInterface* listRowAccessible(QWidget* row)
{
    return new ListRowAccessible(row);
}

#ifdef Q_OS_LINUX
namespace {

// Watches the modal windows that open over one window. As one closes, the window system gives the
// window back its activation, which the accessibility bridge tells as a window activated: a
// screen reader then announces the window as if the player had come from another program, before
// the widget that takes the focus. Told only the focus, it reads the widget alone.
class FocusBack final : public QObject {
public:
    explicit FocusBack(QWidget* window) : QObject(window), window_(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ChildPolished:
            // A window made over this one is its child; it is whole once it is polished.
            if (watched == window_) {
                QObject* child = static_cast<QChildEvent*>(event)->child();
                if (auto* dialog = qobject_cast<QDialog*>(child); dialog && dialog->isWindow())
                    dialog->installEventFilter(this);
            }
            break;
        case QEvent::Hide:
            if (watched != window_ && watched->isWidgetType()) {
                const auto* closed = static_cast<QWidget*>(watched);
                if (closed->isWindow() && closed->isModal())
                    waitForActivation();
            }
            break;
        case QEvent::WindowActivate:
            if (waiting_ && event->spontaneous() && watched->isWidgetType()) {
                // Only the window coming back; another window that opens at once over it ends
                // the wait.
                qApp->removeEventFilter(this);
                waiting_ = false;
                if (watched == window_) {
                    // The window hears that it is active as ever, but not as the window system's
                    // news, which the accessibility bridge passes on as a window activated.
                    QEvent again(QEvent::WindowActivate);
                    QCoreApplication::sendEvent(window_, &again);
                    return true;
                }
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The accessibility bridge hears an activation through a filter of the application's
    // events. Put in front of it now, this filter hears the activation first.
    void waitForActivation()
    {
        qApp->removeEventFilter(this);
        qApp->installEventFilter(this);
        waiting_ = true;
    }

    QWidget* window_;
    bool waiting_ = false;
};

} // namespace
#endif

void readFocusBackAfterDialogs(QWidget* window)
{
#ifdef Q_OS_LINUX
    // The window activated is news of the Linux accessibility bus alone; elsewhere the system
    // itself tells a screen reader which window is active.
    new FocusBack(window);
#else
    Q_UNUSED(window);
#endif
}

namespace {

// Keeps a widget's accessible description in the language of the moment.
class Description final : public QObject {
public:
    Description(QWidget* widget, QString (*text)()) : QObject(widget), widget_(widget), text_(text)
    {
        widget->installEventFilter(this);
        widget->setAccessibleDescription(text_());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::LanguageChange)
            widget_->setAccessibleDescription(text_());
        return false;
    }

private:
    QWidget* widget_;
    QString (*text_)();
};

} // namespace

void describeForScreenReaders(QWidget* widget, QString (*text)())
{
    new Description(widget, text);
}
