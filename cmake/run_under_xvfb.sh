#!/bin/sh
# run_under_xvfb.sh [--slow] COMMAND [ARGS...]: runs a command under an X server of its own
# (1920x1080, 24 bits). The server picks a free display number itself (-displayfd), so test
# programs started side by side, by one person or several, never race for a number as
# `xvfb-run -a` can. With --slow the server is held to one core shared with two busy workers
# (stress-ng) at a lower priority, so it draws as slowly as a remote desktop's.
set -u
slow=""
if [ "${1:-}" = "--slow" ]; then
  slow=1
  shift
  if ! command -v stress-ng >/dev/null 2>&1; then
    echo "run_under_xvfb.sh: --slow needs stress-ng (scripts/install-deps installs it)" >&2
    exit 1
  fi
fi
scratch=$(mktemp -d) || exit 1
mkfifo "$scratch/display" || exit 1
load=""
if [ -n "$slow" ]; then
  stress-ng --cpu 2 --taskset 0 --timeout 3600 --quiet &
  load=$!
  taskset -c 0 nice -n 10 Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp \
    3>"$scratch/display" 2>"$scratch/xvfb.log" &
else
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$scratch/display" \
    2>"$scratch/xvfb.log" &
fi
server=$!
stop() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  if [ -n "$load" ]; then
    kill "$load" 2>/dev/null
    wait "$load" 2>/dev/null
  fi
  rm -rf "$scratch"
}
trap 'stop; exit 143' TERM
trap 'stop; exit 130' INT
display=""
read -r display <"$scratch/display"
if [ -z "$display" ]; then
  echo "run_under_xvfb.sh: the X server did not start:" >&2
  cat "$scratch/xvfb.log" >&2
  stop
  exit 1
fi
DISPLAY=":$display" "$@"
status=$?
stop
exit $status
