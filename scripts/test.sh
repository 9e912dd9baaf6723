#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (clang, ASan, UBSan,
# libFuzzer instrumentation) and runs every test headless, then each fuzz
# target briefly. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

bash scripts/install-deps.sh

# Every C++ file must be formatted as .clang-format says.
unformatted=$(git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run 2>&1 | grep -o '^[^:]*:[0-9]*:[0-9]*: warning' | cut -d: -f1 | sort -u || true)
if [ -n "$unformatted" ]; then
  echo "Not formatted (run: git ls-files '*.cpp' '*.h' | xargs clang-format -i):"
  echo "$unformatted"
  exit 1
fi

export CCACHE_BASEDIR="$ROOT"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/quelmora-ccache}"
export CCACHE_COMPILERCHECK=content
export CCACHE_NOHASHDIR=1
BUILD="${QEL_TEST_BUILD_DIR:-$ROOT/build-test}"
# lld links the sanitizer builds' many large binaries about three times faster than the default linker.
LINKER=""
command -v ld.lld >/dev/null && LINKER="-fuse-ld=lld"

cmake -S . -B "$BUILD" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-O1 -g" \
  -DCMAKE_EXE_LINKER_FLAGS="$LINKER" \
  -DQEL_SANITIZE=ON -DQEL_FUZZ=ON -DQEL_TESTS=ON -DQEL_BENCH=ON -DQEL_WERROR=ON >/dev/null
cmake --build "$BUILD" ${QEL_BUILD_JOBS:+-j "$QEL_BUILD_JOBS"}

# Headless: tests use a private X server, OpenAL's null output and a scratch
# home so nothing touches the user's settings.
SCRATCH=$(mktemp -d)
DISPLAY_PIDS=""
trap 'for pid in $DISPLAY_PIDS; do kill "$pid" 2>/dev/null || true; done; rm -rf "$SCRATCH"' EXIT
export HOME="$SCRATCH/home" XDG_CONFIG_HOME="$SCRATCH/config" XDG_RUNTIME_DIR="$SCRATCH/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export ALSOFT_DRIVERS=null
export SDL_AUDIODRIVER=dummy
export QEL_HEADLESS_BOXES=1
# The software GL driver draws on the calling thread: its worker threads, still busy when a test
# process ends, made the leak checker report (or crash on) memory they were holding.
export LP_NUM_THREADS=0
# A pointer kept to a caller's stack after the call returns is caught too: without the sanitizer its write
# lands in whatever frame reuses the place, and such a fault showed only as a crash of a Release build.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1"
# The leak checker does not take thread-local storage as roots: this toolchain's checker reads the
# thread-local data the GL driver's code generator keeps on the drawing thread as a range at a bogus
# address and crashes on it at exit, in some runs only. Without those roots it reports the dynamic loader's
# own tables as leaks (tests/lsan.supp names them); a leak of ours is reported as before. The GL driver
# is the machine's own: the reference driver without a code generator made the scene tests ten times
# slower, slow enough to run out of their time on a busy machine.
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0:use_tls=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

JOBS=${QEL_TEST_JOBS:-$(nproc)}

# The README's run, end to end: the sample data, the test server and the client driven by its input script.
# It runs beside ctest on a display of its own (it mostly waits on its script and the server, so it costs the
# tests little and takes its minutes off the whole run). A failure fails the run at its end, after the other
# checks have had their say.
smoke_rc=0
smoke_said() {
  [ -s "$SCRATCH/smoke.log" ] || echo "smoke: the README run printed nothing"
  echo "smoke: the README run failed with code $smoke_rc (its lines above)"
}
xvfb-run -a -s "-screen 0 1280x1024x24" bash scripts/smoke.sh "$BUILD" >"$SCRATCH/smoke.log" 2>&1 &
smoke_pid=$!

# A display has one pointer and one keyboard focus for all its windows: tests that run side by side on one
# display move each other's pointer and take each other's focus. ctest lends each test a display of its
# own, from a pool of one headless display per job (the "display" resources listed in displays.json, which
# ctest reads as its resource file; each test's main takes the one it is lent).
start_displays() {
  local n=$1 i id ids="" waited
  for ((i = 0; i < n; ++i)); do
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$SCRATCH/display-$i" >"$SCRATCH/xvfb-$i.log" 2>&1 &
    DISPLAY_PIDS="$DISPLAY_PIDS $!"
  done
  for ((i = 0; i < n; ++i)); do
    for ((waited = 0; waited < 600; ++waited)); do
      id=$(head -n 1 "$SCRATCH/display-$i" 2>/dev/null || true)
      [ -n "$id" ] && break
      sleep 0.1
    done
    if [ -z "$id" ]; then
      cat "$SCRATCH/xvfb-$i.log"
      echo "test: headless display $i did not start"
      exit 1
    fi
    ids="$ids${ids:+,}{\"id\": \"$id\", \"slots\": 1}"
  done
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"display": [%s]}]}\n' "$ids" >"$SCRATCH/displays.json"
  DISPLAY=":$(head -n 1 "$SCRATCH/display-0")"
  export DISPLAY
}
start_displays "$JOBS"
ctest_rc=0
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --timeout 300 \
  --resource-spec-file "$SCRATCH/displays.json" || ctest_rc=$?
wait "$smoke_pid" || smoke_rc=$?
cat "$SCRATCH/smoke.log"
if [ "$ctest_rc" != 0 ]; then
  [ "$smoke_rc" != 0 ] && smoke_said
  exit "$ctest_rc"
fi
smoke_count=1

# The world's model-loading thread, the effect launch queue and the music fades' threads once more under
# ThreadSanitizer: a separate build of one small binary of their tests, to keep the run cheap.
TSAN_BUILD="${QEL_TSAN_BUILD_DIR:-$ROOT/build-tsan}"
cmake -S . -B "$TSAN_BUILD" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-O1 -g" \
  -DCMAKE_EXE_LINKER_FLAGS="$LINKER" \
  -DQEL_TSAN=ON -DQEL_FUZZ=OFF -DQEL_TESTS=ON -DQEL_BENCH=OFF -DQEL_WERROR=ON >/dev/null
cmake --build "$TSAN_BUILD" --target test_tsan ${QEL_BUILD_JOBS:+-j "$QEL_BUILD_JOBS"}
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$TSAN_BUILD/tests/test_tsan" --gtest_filter='WorldTest.*:EffectLaunchQueueTest.*:FadeTest.*' --gtest_brief=1
tsan_count=1

# Each fuzz target runs briefly on a generated seed, several at once (each on one core); a crash fails the
# run. The leak check runs after every input that ends with more allocations than it began with; a target
# whose inputs keep growing the state it keeps between them gets that check switched off by the fuzzer, which
# fails the run too (the growth would hide a leak).
FUZZ_SECONDS="${QEL_FUZZ_SECONDS:-10}"
FUZZ_JOBS="${QEL_FUZZ_JOBS:-$JOBS}"
fuzzers=$(find "$BUILD/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x 2>/dev/null | sort || true)
fuzz_one() {
  local name corpus
  name=$(basename "$1")
  corpus="$SCRATCH/corpus-$name"
  mkdir -p "$corpus"
  if "$1" -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=2048 -detect_leaks=1 -print_final_stats=0 "$corpus" \
    >"$SCRATCH/$name.log" 2>&1 && ! grep -q "disabled leak detection" "$SCRATCH/$name.log"; then
    echo "fuzz: $name (${FUZZ_SECONDS}s)"
  else
    echo "$name" >>"$SCRATCH/fuzz-failed"
  fi
}
fuzz_all() {
  local running=0 f
  for f in $fuzzers; do
    fuzz_one "$f" &
    running=$((running + 1))
    if [ "$running" -ge "$FUZZ_JOBS" ]; then
      wait -n
      running=$((running - 1))
    fi
  done
  wait
}
# The targets that set up a map or draw actors run the real renderer: the stage runs on a display of its own.
# (xvfb-run is a plain shell script, which drops exported functions: they go along as text.)
export SCRATCH FUZZ_SECONDS FUZZ_JOBS fuzzers
# The fuzzer checks for leaks between inputs, while the program's per-thread caches (the code page
# converters) are alive and held only by thread-local storage: here the leak checker takes those roots,
# and so the targets draw with the reference GL driver, whose thread-local data it reads safely.
GALLIUM_DRIVER=softpipe LSAN_OPTIONS="${LSAN_OPTIONS/use_tls=0/use_tls=1}" \
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$(declare -f fuzz_one fuzz_all); fuzz_all"
if [ -s "$SCRATCH/fuzz-failed" ]; then
  while read -r name; do
    tail -n 60 "$SCRATCH/$name.log"
    echo "fuzz target $name failed"
  done <"$SCRATCH/fuzz-failed"
  exit 1
fi
fuzz_count=$(echo "$fuzzers" | grep -c . || true)
if [ "$smoke_rc" != 0 ]; then
  # Again at the end, where a shortened log still shows them.
  tail -n 120 "$SCRATCH/smoke.log"
  smoke_said
  exit 1
fi
test_count=$(ctest --test-dir "$BUILD" -N | sed -n 's/^Total Tests: //p')
echo "fuzz: $fuzz_count targets passed"
echo "all: $((test_count + fuzz_count + tsan_count + smoke_count)) passed, 0 failed"
