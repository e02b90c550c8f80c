#!/bin/sh
# Runs tst_accessibility.py as a screen reader meets the program: on a session
# bus of its own, where the accessibility bus (at-spi2-core's org.a11y.Bus) is
# started on demand and switched on, and on an X server of its own, for Qt
# connects to the accessibility bus only on a real display.
# Arguments: the program, and the scripture data the pages are made from.
set -eu
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" \
  /usr/bin/python3 "$(dirname "$0")/tst_accessibility.py" "$@"
