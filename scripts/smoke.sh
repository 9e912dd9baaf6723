#!/usr/bin/env bash
# The README's run as the product's first test: the sample folder from qel_sampledata, its settings, the
# client with the launch word run.sh gives it and `qel_testserver --sample`, headless, driven by the input
# script tests/smoke/readme_run.txt. Fails on a failed step, an error box, a missing file, a walk, attack or
# pick-up the test server did not answer, a client that does not end by itself, a crash or a sanitizer
# report. Usage: scripts/smoke.sh [BUILD_DIR] (default build-test: the test build's binaries).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=$(cd "${1:-$ROOT/build-test}" && pwd)
SCRIPT="${QEL_SMOKE_SCRIPT:-$ROOT/tests/smoke/readme_run.txt}"
# Generous: the sanitized client on a loaded two-core machine. Each step's own wait is bounded too.
CLIENT_LIMIT="${QEL_SMOKE_SECONDS:-900}"

fail() {
  echo "smoke: FAILED: $*" >&2
  exit 1
}

for f in "$BUILD/quelmora" "$BUILD/tools/qel_sampledata" "$BUILD/tools/qel_testserver"; do
  [ -x "$f" ] || fail "$f is not built"
done

# The sample's ports are fixed (its client info names them): in a network namespace of its own the run
# neither meets another program on them nor disturbs one. Without the right to make one, the host's
# loopback is used and a taken port fails the run clearly.
if [ -z "${QEL_SMOKE_INSIDE:-}" ] && command -v unshare >/dev/null && command -v ip >/dev/null &&
  unshare --net true 2>/dev/null; then
  exec env QEL_SMOKE_INSIDE=1 unshare --net bash -c 'ip link set lo up && exec bash "$@"' bash "$0" "$BUILD"
fi
# The same headless environment as scripts/test.sh, when run by itself.
if [ -z "${DISPLAY:-}" ] && [ -z "${QEL_SMOKE_XVFB:-}" ]; then
  exec env QEL_SMOKE_XVFB=1 QEL_SMOKE_INSIDE="${QEL_SMOKE_INSIDE:-}" \
    xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$BUILD"
fi
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export QEL_HEADLESS_BOXES="${QEL_HEADLESS_BOXES:-1}" LP_NUM_THREADS="${LP_NUM_THREADS:-0}"
# The client's "smoke:" lines are warnings: a quieter log level would hide them.
case "${QEL_LOG:-}" in info | debug | verbose) ;; *) export QEL_LOG=warning ;; esac
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$ROOT/tests/lsan.supp:print_suppressions=0:use_tls=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

SCRATCH=$(mktemp -d)
SERVER_PID="" CLIENT_PID=""
# Every process the run starts leads a process group of its own, and each group ends with the run.
cleanup() {
  local pid
  for pid in $CLIENT_PID $SERVER_PID; do kill -TERM -- "-$pid" 2>/dev/null || true; done
  sleep 0.5
  for pid in $CLIENT_PID $SERVER_PID; do kill -KILL -- "-$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$SCRATCH"
}
trap cleanup EXIT
# No failure is silent: a command that stops the run, or a signal, says so.
trap 'echo "smoke: FAILED: line $LINENO: \"$BASH_COMMAND\" ended with code $?" >&2' ERR
for sig in INT TERM HUP; do
  # shellcheck disable=SC2064
  trap "echo 'smoke: FAILED: stopped by SIG$sig' >&2; exit 130" "$sig"
done
export HOME="${HOME:-$SCRATCH/home}"
mkdir -p "$HOME"

for port in 6900 6121 5121; do
  if (exec 9<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    fail "port $port on 127.0.0.1 is taken by another program; the sample run needs 6900, 6121 and 5121"
  fi
done

SAMPLE="$SCRATCH/sample"
"$BUILD/tools/qel_sampledata" "$SAMPLE" >"$SCRATCH/sampledata.log" 2>&1 ||
  {
    cat "$SCRATCH/sampledata.log" >&2
    fail "qel_sampledata could not write the sample folder"
  }

# The test server reads commands from a FIFO; the run holds it open for writing until the end.
CONTROL="$SCRATCH/control"
SERVER_LOG="$SCRATCH/server.log"
mkfifo "$CONTROL"
exec 3<>"$CONTROL"
setsid "$BUILD/tools/qel_testserver" --sample --control "$CONTROL" >"$SERVER_LOG" 2>&1 &
SERVER_PID=$!

# Waits (bounded) until the file holds a line matching the pattern or the process ended.
wait_for_line() {
  local file=$1 pattern=$2 pid=$3 seconds=$4 i
  for ((i = 0; i < seconds * 10; ++i)); do
    grep -q -- "$pattern" "$file" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
if ! wait_for_line "$SERVER_LOG" "^qel_testserver: account server" "$SERVER_PID" 120; then
  cat "$SERVER_LOG" >&2
  grep -q "cannot listen" "$SERVER_LOG" && fail "the test server cannot listen on 6900, 6121 and 5121 (taken?)"
  fail "the test server did not start"
fi

# The client as run.sh starts it, in the sample folder; its "smoke: server COMMAND" lines go to the
# test server's control channel, everything else to the client's log.
CLIENT_LOG="$SCRATCH/client.log"
relay() {
  local line
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$CLIENT_LOG"
    case $line in
      "smoke: server "*) printf '%s\n' "${line#smoke: server }" >&3 ;;
    esac
  done
}
# The client draws with the machine's own GL driver, as the README's run does.
cd "$SAMPLE"
env -u GALLIUM_DRIVER \
  setsid "$BUILD/quelmora" 1qel1 --settings "$SAMPLE/settings.reg" --input-script "$SCRIPT" \
  > >(relay) 2>&1 &
CLIENT_PID=$!
cd "$ROOT"

ended=0
for ((i = 0; i < CLIENT_LIMIT * 10; ++i)); do
  if ! kill -0 "$CLIENT_PID" 2>/dev/null; then
    ended=1
    break
  fi
  sleep 0.1
done
client_code=0
if [ "$ended" = 1 ]; then
  wait "$CLIENT_PID" || client_code=$?
fi

# The server's answers to what the script sent are all in before its log is read.
echo "sync" >&3
wait_for_line "$SERVER_LOG" "^testserver: sync" "$SERVER_PID" 180 || true
sleep 0.5 # the relay's last lines

problems=()
[ "$ended" = 1 ] || problems+=("the client did not end by itself within $CLIENT_LIMIT s")
[ "$client_code" = 0 ] || problems+=("the client ended with code $client_code")
grep -aq "^smoke: the script ran to its end" "$CLIENT_LOG" || problems+=("the input script did not run to its end")
counts=$(grep -ao "^smoke: [0-9]* missing files, [0-9]* error boxes" "$CLIENT_LOG" || true)
[ "$counts" = "smoke: 0 missing files, 0 error boxes" ] ||
  problems+=("missing files and error boxes must be none: ${counts:-no count printed}")
# A line, a box, a question or a window's drawn text that reads "NO MSG" shows an id without its text.
grep -aq "^smoke: 0 texts without their message" "$CLIENT_LOG" ||
  problems+=("every text shown must have its message: $({ grep -a "^smoke: shown without its message" "$CLIENT_LOG" || true; } | head -5 | tr '\n' ' ')")
grep -q "^testserver: sync" "$SERVER_LOG" || problems+=("the test server did not answer every command")
if grep -q "^testserver: FAILED" "$SERVER_LOG"; then problems+=("a check of the test server failed"); fi
if grep -aqE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|ThreadSanitizer" "$CLIENT_LOG" "$SERVER_LOG"; then
  problems+=("a sanitizer report")
fi
kill -0 "$SERVER_PID" 2>/dev/null || problems+=("the test server ended during the run")

if [ ${#problems[@]} -gt 0 ]; then
  # The server's log first and the client's last, so that a shortened log (its tail) still shows the
  # client's failed step; the client's "line N done" lines are left out but for the last one.
  echo "---- test server log (its end) ----" >&2
  grep -aE "^testserver: |^qel_testserver|ERROR:|runtime error:" "$SERVER_LOG" | tail -n 60 >&2 || true
  echo "---- client log (failed steps, boxes, missing files, sanitizer reports) ----" >&2
  grep -a "^smoke: line [0-9]* done" "$CLIENT_LOG" | tail -n 1 >&2 || true
  grep -aE "^smoke: |^\[|ResourceError|Cannot find|ERROR:|runtime error:|SUMMARY:|^    #" "$CLIENT_LOG" |
    grep -avE "^smoke: (line [0-9]* done|server )" | head -n 300 >&2 || true
  for p in "${problems[@]}"; do echo "smoke: FAILED: $p" >&2; done
  # The whole logs stay beside the build for a closer look.
  mkdir -p "$BUILD/smoke-logs"
  cp "$CLIENT_LOG" "$SERVER_LOG" "$BUILD/smoke-logs/"
  echo "smoke: the whole logs are in $BUILD/smoke-logs" >&2
  exit 1
fi
grep -E "^testserver: (walk|attack|pickup|chat|whisper|expect|effects)" "$SERVER_LOG" || true
echo "smoke: the README run passed"
