"""Reads the accessibility bus as a screen reader does, for the end-to-end tests.

Run with Debian's /usr/bin/python3, which has python3-pyatspi, on the test's private session bus:

  atspi_probe.py ready         exit 0 once the AT-SPI bus launcher owns its name on the session
                               bus, 1 before
  atspi_probe.py tree APP      one line per object of application APP, depth first:
                               depth TAB role TAB states TAB x,y,w,h TAB name TAB description
                               (exit 3 when no application of that name is on the bus)
  atspi_probe.py events FILE   writes "ready", then one line per event as it comes (a notice
                               showing or hiding, a window activated):
                               type TAB detail1 TAB role TAB name; its warnings to FILE.err

Names and states are read when the line is written; a line feed, a tab and a backslash in a
name are written as \\n, \\t and \\\\, so that one object stays one line.
"""
import os
import sys

# Imported by main(), after the one command that must not touch the accessibility bus.
pyatspi = None


def clean(text):
    return (text or "").replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t")


def ready():
    # Without pyatspi: asking for the accessibility bus would start another launcher through
    # the session bus's service files if ours has not taken its name yet.
    from gi.repository import Gio, GLib

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)),
                          GLib.VariantType("(b)"), Gio.DBusCallFlags.NONE, 2000, None)
    return 0 if reply.unpack()[0] else 1


def describe(accessible):
    states = accessible.getState()
    names = sorted(pyatspi.stateToString(s) for s in states.getStates())
    try:
        box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        extents = "%d,%d,%d,%d" % (box.x, box.y, box.width, box.height)
    except NotImplementedError:
        extents = "0,0,0,0"
    return accessible.getRoleName(), ",".join(names), extents


def tree(app_name):
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [a for a in desktop if a is not None and a.name == app_name]
    if not apps:
        return 3
    out = []

    def walk(accessible, depth):
        role, states, extents = describe(accessible)
        out.append("%d\t%s\t%s\t%s\t%s\t%s" % (depth, role, states, extents, clean(accessible.name),
                                             clean(accessible.description)))
        for i in range(accessible.childCount):
            child = accessible.getChildAtIndex(i)
            if child is not None:
                walk(child, depth + 1)

    for app in apps:
        walk(app, 0)
    sys.stdout.write("\n".join(out) + "\n")
    return 0


def events(path):
    log = open(path, "a", encoding="utf-8")
    # Nobody reads this process's pipes while it runs: its warnings go beside the events, so
    # that a full pipe never stops it.
    warnings = open(path + ".err", "a")
    os.dup2(warnings.fileno(), 2)

    def heard(event):
        try:
            role, name = event.source.getRoleName(), event.source.name
        except Exception as error:  # the object may be gone by the time it is asked
            role, name = "?", str(error)
        log.write("%s\t%d\t%s\t%s\n" % (event.type, event.detail1, role, clean(name)))
        log.flush()

    pyatspi.Registry.registerEventListener(heard, "object:state-changed:showing", "window:activate")
    # Heard, not logged: the client library keeps each object's name up to date only from these,
    # as a screen reader's does; without them a notice shown again would read its old name.
    pyatspi.Registry.registerEventListener(lambda event: None,
                                           "object:property-change:accessible-name")
    log.write("ready\n")
    log.flush()
    pyatspi.Registry.start()
    return 0


def main(argv):
    sys.stdout.reconfigure(encoding="utf-8")
    if argv[1:] == ["ready"]:
        return ready()
    global pyatspi
    import pyatspi
    if len(argv) == 3 and argv[1] == "tree":
        return tree(argv[2])
    if len(argv) == 3 and argv[1] == "events":
        return events(argv[2])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
