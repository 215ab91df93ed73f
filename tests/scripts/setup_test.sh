#!/usr/bin/env bash
# scripts/setup as a user who is not root meets it: what it says it would run
# and what it does run go through sudo; as root, straight to apt-get. dpkg-query,
# sudo and apt-get are stand-ins on PATH that only write down how they were
# called, so nothing is installed. Run as root, the user cases run as nobody.
#
#     tests/scripts/setup_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "${1:?usage: setup_test.sh SOURCE_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/repo/scripts" "$work/bin"
cp "$source_dir/scripts/setup" "$source_dir/scripts/lib.sh" "$work/repo/scripts/"
calls=$work/calls
: >"$calls"

# dpkg-query says every package is missing unless $work/all-installed exists.
cat >"$work/bin/dpkg-query" <<EOF
#!/bin/sh
[ -e "$work/all-installed" ] && printf installed || printf not-installed
EOF
for tool in sudo apt-get; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$tool" "$calls" >"$work/bin/$tool"
done
chmod 755 "$work"/bin/*
chmod -R a+rwX "$work"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Runs scripts/setup with the stand-ins first on PATH, as root or as a user.
setup_as() {
  local who=$1
  shift
  local env=(env "PATH=$work/bin:/usr/bin:/bin" HOME="$work")
  if [[ $who == user && $EUID == 0 ]]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups "${env[@]}" bash "$work/repo/scripts/setup" "$@"
  else
    "${env[@]}" bash "$work/repo/scripts/setup" "$@"
  fi
}

expected_user="sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q"
all_run=$(bash -c 'source <(sed -n "/^run_packages=(/,/^)/p" "$1"); echo "${run_packages[*]}"' _ "$work/repo/scripts/setup")

# A user's dry run: two commands through sudo, every package named, nothing run.
out=$(setup_as user --dry-run run) || fail "a user's dry run exited $?"
[[ $(sed -n 1p <<<"$out") == "$expected_user" ]] || fail "a user's dry run updates with: $(sed -n 1p <<<"$out")"
[[ $(sed -n 2p <<<"$out") == "sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $all_run" ]] ||
  fail "a user's dry run installs with: $(sed -n 2p <<<"$out")"
[[ $(wc -l <<<"$out") == 2 ]] || fail "a user's dry run printed more than its two commands: $out"
# The whole set (the browser's too, with the archive's source lines where they are missing): all through sudo.
out=$(setup_as user --dry-run test) || fail "a user's dry run of the test set exited $?"
grep -qx "$expected_user" <<<"$out" || fail "a user's dry run of the test set does not update: $out"
if grep -v '^sudo env DEBIAN_FRONTEND=noninteractive ' <<<"$out"; then fail "commands of a user's dry run without sudo"; fi
[[ ! -s $calls ]] || fail "a dry run ran: $(cat "$calls")"

# --has: 1 while something is missing, 0 once all is there, and silent.
setup_as user --has run && fail "--has run said all there with every package missing"
touch "$work/all-installed"
out=$(setup_as user --has run 2>&1) || fail "--has run said something is missing with all installed"
[[ -z $out ]] || fail "--has printed: $out"
out=$(setup_as user run 2>&1) || fail "setup with nothing missing exited non-zero"
[[ -z $out && ! -s $calls ]] || fail "setup with nothing missing said or ran: $out $(cat "$calls")"
rm "$work/all-installed"

# A user's real run goes through sudo for both commands.
setup_as user run >/dev/null 2>&1 || fail "a user's run exited non-zero"
[[ $(sed -n 1p "$calls") == "$expected_user" && $(sed -n 2p "$calls") == "sudo "* && $(wc -l <"$calls") == 2 ]] ||
  fail "a user's run called: $(cat "$calls")"
: >"$calls"

# Root: apt-get itself, no sudo.
if ((EUID == 0)); then
  out=$(setup_as root --dry-run run) || fail "root's dry run exited non-zero"
  [[ $(sed -n 1p <<<"$out") == "apt-get update -q" && $(sed -n 2p <<<"$out") == "apt-get install -y -q "* ]] ||
    fail "root's dry run: $out"
  setup_as root run >/dev/null 2>&1 || fail "root's run exited non-zero"
  [[ $(sed -n 1p "$calls") == "apt-get update -q" ]] || fail "root's run called: $(cat "$calls")"
else
  echo "root's case skipped: not run as root"
fi

((failures == 0)) || exit 1
echo "1 passed, 0 failed"
