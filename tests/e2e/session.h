// The base of every end-to-end test class: a desktop and the game on it for each test function,
// its screenshots kept under the test's name, waiting for the screen, and the palette as read.
#pragma once

#include "desktop.h"
#include "screen.h"

#include <QImage>
#include <QObject>
#include <QString>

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

    std::unique_ptr<Desktop> desktop_;
    std::unique_ptr<Game> game_;
    std::array<QImage, 8> palette_;

private:
    int shots_ = 0;
};

} // namespace e2e
