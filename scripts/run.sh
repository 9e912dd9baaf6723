#!/usr/bin/env bash
# Installs what is missing, builds the client (Release), generates the sample
# data folder and starts the client in it, against the local test server.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

bash scripts/install-deps.sh

export CCACHE_BASEDIR="$ROOT"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/quelmora-ccache}"
BUILD="$ROOT/build-release"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQEL_TESTS=OFF -DQEL_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target quelmora qel_sampledata qel_testserver

SAMPLE="$BUILD/sample"
"$BUILD/tools/qel_sampledata" "$SAMPLE"

SERVER_PID=""
if [ -x "$BUILD/tools/qel_testserver" ]; then
  "$BUILD/tools/qel_testserver" --sample &
  SERVER_PID=$!
fi
trap '[ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null || true' EXIT

cd "$SAMPLE"
"$BUILD/quelmora" 1qel1 --settings "$SAMPLE/settings.reg" "$@"
