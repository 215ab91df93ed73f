# Shared by scripts/run and scripts/test (sourced, not run).

# Runs a command with its output in a log file; on failure shows the end of it and stops.
quietly() {
  local log=$1
  shift
  mkdir -p "$(dirname "$log")"
  if ! "$@" >"$log" 2>&1; then
    echo "$script: failed: $*" >&2
    tail -n 60 "$log" >&2
    echo "$script: whole log: $log" >&2
    exit 1
  fi
}

say() { echo "$script: $*"; }
