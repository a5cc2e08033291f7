#!/usr/bin/env bash
# Renders the three default drawings with ondulix-render.
set -euo pipefail
build=${1:-build}
out=${ONDULIX_OUT:-out}
mkdir -p "$out"
for fractal in julia mandelbrot lyapunov; do
  "$build/tools/ondulix-render" "$fractal" -o "$out/$fractal.png"
done
echo "The three default drawings are in $(cd "$out" && pwd): julia.png, mandelbrot.png, lyapunov.png"
