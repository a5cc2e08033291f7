#!/usr/bin/env bash
# Starts Ondulix from the build folder (default: build).
set -euo pipefail
build=${1:-build}
program="$build/ui/ondulix"
if [[ ! -x "$program" ]]; then
  echo "$program is missing: build it first (make build)." >&2
  exit 1
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  cat >&2 <<MESSAGE
Ondulix is a desktop program and needs a display, but neither DISPLAY nor
WAYLAND_DISPLAY is set.
  - In a desktop session, run: make run
  - Without one, run it in a virtual X display:  xvfb-run -a $program
    (Debian package xvfb), or set DISPLAY to an X server you can reach.
  - To draw without any display, use the command-line renderer:
      $build/tools/ondulix-render mandelbrot -o mandelbrot.png
    ($build/tools/ondulix-render --help lists its options.)
MESSAGE
  exit 1
fi
exec "$program"
