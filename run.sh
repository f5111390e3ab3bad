#!/usr/bin/env bash
# Sets up the machine, builds the game in Release, starts the development backend on 127.0.0.1
# (unless one started by an earlier run is still up) and runs the game. Arguments go to the game.
# The backend this script started is stopped when the game exits.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target magic-squares quendle-dev-backend

state=build/dev_backend
mkdir -p "$state"
chmod 700 "$state"

# The signing secret is shared by the game and the backend through the environment only and is
# never written to disk: a fresh one is made for each backend. A backend that this script started
# earlier and that is still running is reused with its own secret, read from its environment
# (readable by this user only).
backend_alive() {
  local pid=$1
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null &&
    tr '\0' '\n' < "/proc/$pid/cmdline" 2>/dev/null | head -1 | grep -q 'quendle-dev-backend$'
}
started_pid=""
running_pid=$(cat "$state/pid" 2>/dev/null || true)
if backend_alive "$running_pid" && [ -s "$state/port" ]; then
  QUENDLE_BACKEND_SECRET=$(tr '\0' '\n' < "/proc/$running_pid/environ" | sed -n 's/^QUENDLE_BACKEND_SECRET=//p')
  export QUENDLE_BACKEND_SECRET
  echo "run.sh: using the development backend already running on port $(cat "$state/port")"
else
  QUENDLE_BACKEND_SECRET=$(head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n')
  export QUENDLE_BACKEND_SECRET
  rm -f "$state/port"
  build/release/apps/dev_backend/quendle-dev-backend --secret-env QUENDLE_BACKEND_SECRET \
    --port 0 --port-file "$state/port" --database "$state/accounts.sqlite3" \
    --configs apps/dev_backend/configs.json >"$state/backend.log" 2>&1 &
  started_pid=$!
  echo "$started_pid" > "$state/pid"
  for _ in $(seq 100); do
    [ -s "$state/port" ] && break
    kill -0 "$started_pid" 2>/dev/null || { echo "run.sh: the backend did not start; see $state/backend.log" >&2; break; }
    sleep 0.05
  done
fi
if [ -s "$state/port" ]; then
  QUENDLE_BACKEND_PORT=$(cat "$state/port")
  export QUENDLE_BACKEND_PORT
fi

stop_backend() {
  if [ -n "$started_pid" ]; then
    kill "$started_pid" 2>/dev/null || true
    wait "$started_pid" 2>/dev/null || true
    rm -f "$state/pid" "$state/port"
  fi
}
trap stop_backend EXIT

status=0
build/release/apps/magic_squares/magic-squares "$@" || status=$?
exit "$status"
