"""Starts Debian's Orca for one end-to-end test: orca_run.py ORCA-ARGUMENTS...

Run with Debian's /usr/bin/python3. Orca's launcher refuses to start while any other Orca of the
same user runs, on any display and any session bus, and offers to kill it: tests that run side by
side, each on a bus of its own, would stop one another. This runs the same launcher with that one
check left out, under the process name "python3", so that it is never taken for the user's own
Orca either; and it writes the debug file a line at a time, so that a test reads each line as
soon as Orca has written it.
"""
import builtins
import runpy
import sys


def line_buffered_open(file, mode="r", *args, **kwargs):
    if mode == "w" and not args and "buffering" not in kwargs:
        kwargs["buffering"] = 1
    return builtins.open(file, mode, *args, **kwargs)


launcher = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")
main = launcher["main"]
main.__globals__["otherOrcas"] = lambda: []
main.__globals__["open"] = line_buffered_open
sys.argv = ["orca"] + sys.argv[1:]
sys.exit(main())
