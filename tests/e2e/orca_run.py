"""Starts Debian's Orca for one end-to-end test: orca_run.py ORCA-ARGUMENTS...

Orca's launcher refuses to start while any other Orca of the same user runs, on any display and
any session bus, and offers to kill it; tests that run side by side, each on a bus of its own,
would stop one another. This runs the same launcher with that one check left out, and under the
process name "python3", so that it is never taken for the user's own Orca either.
"""
import runpy
import sys

launcher = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")
main = launcher["main"]
main.__globals__["otherOrcas"] = lambda: []
sys.argv = ["orca"] + sys.argv[1:]
sys.exit(main())
