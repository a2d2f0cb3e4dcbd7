// The base of every end-to-end test class: a desktop and the game on it for each test function,
// its screenshots kept under the test's name, waiting for the screen, and the palette as read;
// and the base of those that read the game as a screen reader does, over an accessibility bus.
#pragma once

#include "a11y.h"
#include "desktop.h"
#include "screen.h"
#include "solver.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

namespace e2e {

// A test class derives from this and calls openDesktop() from its init() and closeDesktop()
// from its cleanup(), so each test function plays on a display and a game of its own.
class Session : public QObject {
    Q_OBJECT

protected:
    // Fails when a program the tests drive is missing: Xvfb, openbox, the X tools, and `extra`.
    void requireTools(std::initializer_list<const char*> extra = {});
    // A fresh desktop and a game on it, not started yet; the test's earlier screenshots go.
    void openDesktop();
    // Every process of the test stops here, passed or failed: the game, openbox, Xvfb.
    void closeDesktop();
    // Starts (or starts again) the game in its run directory and waits for its window.
    void launchGame(const QString& shotName);

    // Saves a screenshot under the test's name and a running number, for a person to look at.
    void keep(const Shot& shot, const QString& name);
    Shot shoot(const QString& name);
    // Screenshots until `done` holds or the time is up; the last one taken.
    Shot waitForScreen(const QString& name, const std::function<bool(const Shot&)>& done,
                       int timeoutMs = 3000);

    // The eight palette pictures, read while every piece is in its slot.
    bool readPalette(const Shot& shot);
    bool paletteFull(const Shot& shot) const;
    // A real mouse drag from the piece's palette slot to a cell of a line; returns once the drop
    // shows, or after a second for a drop that the game does not take.
    void dragPiece(int piece, int line, int cell);
    // Opens the menu "เกมส์" with a real click on its title and picks an item with the arrow
    // keys (`downs` of them) and Return.
    void pickGameMenuItem(int downs);
    // Waits for the game's message box that ends a game and closes it with Return; `ending`
    // ("win", "loss") names it in a failure.
    void closeEndingByReturn(const QString& ending);

    std::unique_ptr<Desktop> desktop_;
    std::unique_ptr<Game> game_;
    std::array<QImage, 8> palette_;

private:
    int shots_ = 0;
};

// The game's name on the accessibility bus.
inline const QString kApp = QStringLiteral("Tovrask");

// A test class that reads the game over the bus derives from this, and calls openDesktopOnBus()
// from its init() and closeDesktopOnBus() from its cleanup(): each test function then has a bus
// of its own, the game on it, and the names the game gives its eight pieces.
class AccessibleSession : public Session {
    Q_OBJECT

protected:
    enum class Listen {
        // The bus hears "showing" events from before the game starts: Qt sends only the events
        // someone has asked for.
        FromStart,
        NotAtAll,
    };
    // A fresh desktop and its bus, the game started on the bus, and the pieces' names read.
    void openDesktopOnBus(Listen listen);
    // The game stops, then every process on the bus, which must all have ended; then the desktop.
    void closeDesktopOnBus();

    // The name of the object of this role that a sighted player sees at `part` of the window;
    // empty when there is none.
    QString nameAt(const AccessibleTree& tree, const QRect& part, const QString& role) const;
    // Waits until the focused object of the game has this name; a copy of it in `focused`.
    void expectFocus(const QString& name, AccessibleNode* focused = nullptr);
    // Waits for the line's result on its first peg once it is scored, "แถว N: แดง R เหลือง Y",
    // and reads it; its text in `text`.
    void readLineResult(int line, Answer* answer, QString* text = nullptr);

    std::unique_ptr<AccessibilityBus> bus_;
    QStringList pieceNames_; // the eight palette pieces' names, slot 0 first, as the bus gives them

private:
    void readPieceNames();
};

} // namespace e2e
