// How assistive technology sees the game's own kinds of widget.
#pragma once

#include <QAccessible>

// Installs a factory of accessible interfaces the first time it is asked for: each kind of
// widget asks for its own whenever one is made, before anything reads it.
void installAccessibleFactory(QAccessible::InterfaceFactory factory);
