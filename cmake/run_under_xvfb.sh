#!/bin/sh
# run_under_xvfb.sh COMMAND [ARGS...]: runs a command under an X server of its own (1920x1080,
# 24 bits). The server picks a free display number itself (-displayfd), so test programs started
# side by side, by one person or several, never race for a number as `xvfb-run -a` can.
set -u
scratch=$(mktemp -d) || exit 1
mkfifo "$scratch/display" || exit 1
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
server=$!
stop() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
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
