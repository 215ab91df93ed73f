# Shared by scripts/setup, scripts/run and scripts/test (sourced, not run).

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

# As quietly, but shows how far the command is while it runs: the [n/N] count of
# a build or of ctest, else its latest line (apt's). On a terminal that is one
# line that updates; into a file or a CI log, a line at every tenth of a count.
progressing() {
  local log=$1 label=$2
  shift 2
  mkdir -p "$(dirname "$log")"
  local statuses
  set +e
  "$@" 2>&1 | tee "$log" | show_progress "$label"
  statuses=("${PIPESTATUS[@]}")
  set -e
  if ((statuses[0] != 0)); then
    echo "$script: failed: $*" >&2
    tail -n 60 "$log" >&2
    echo "$script: whole log: $log" >&2
    exit 1
  fi
}

show_progress() {
  local label=$1 line done total shown=-1 tenth width
  local tty=false
  [[ -t 1 ]] && tty=true
  width=$( ($tty && tput cols 2>/dev/null) || echo 100)
  while IFS= read -r line; do
    if [[ $line =~ ^\[?\ *([0-9]+)/([0-9]+)[]\ ] ]]; then
      done=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
      ((total > 0)) || continue
      if $tty; then
        printf '\r\033[K%s: %s [%d/%d] %d%%' "$script" "$label" "$done" "$total" $((100 * done / total))
      else
        tenth=$((10 * done / total))
        if ((tenth > shown)); then
          shown=$tenth
          echo "$script: $label [$done/$total] $((100 * done / total))%"
        fi
      fi
    elif $tty && [[ -n $line ]]; then
      line="$script: $label: $line"
      printf '\r\033[K%s' "${line:0:$((width - 1))}"
    fi
  done
  if $tty; then printf '\r\033[K'; fi
}

say() { echo "$script: $*"; }
