#!/usr/bin/env bash
# Starts a program under Xvfb with its own session bus and AT-SPI bus, and
# reads it through AT-SPI (atspi_probe.py, which takes the remaining arguments).
#   tests/packaging/atspi-smoke.sh <path to kalendo-embed>
#   tests/packaging/atspi-smoke.sh <path to KLD_DEMO> demo
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
app="$1"

if [[ "${KALENDO_ATSPI_INNER:-}" != 1 ]]; then
    export KALENDO_ATSPI_INNER=1
    exec xvfb-run -a dbus-run-session -- "$here/$(basename "$0")" "$@"
fi

# The Qt bridge speaks AT-SPI even without a screen reader registered.
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
/usr/libexec/at-spi-bus-launcher --launch-immediately &
bus=$!
"$app" &
pid=$!
trap 'kill "$pid" "$bus" 2>/dev/null || true' EXIT
/usr/bin/python3 "$here/atspi_probe.py" "${@:2}"
