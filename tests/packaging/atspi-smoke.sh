#!/usr/bin/env bash
# Starts kalendo-embed under Xvfb with its own session bus and AT-SPI bus, and
# reads its TKalendo through AT-SPI (atspi_probe.py).
#   tests/packaging/atspi-smoke.sh <path to kalendo-embed>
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
/usr/bin/python3 "$here/atspi_probe.py"
