#!/usr/bin/env bash
# tools/setup against a fake apt-get, one case a row: when it tries again (only
# while the lock is held), and the one line it fails with otherwise. The fake
# records each call; nothing is installed and no registry is asked.
#   tests/setup_test.sh [source root]
set -uo pipefail
root="${1:-$(dirname "$0")/..}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/apt-get" <<'EOF'
#!/usr/bin/env bash
# The fake: $FAKE_MODE says how update and install answer; $FAKE_DIR/calls
# gets one line a call.
verb=update; for a in "$@"; do [ "$a" = install ] && verb=install; done
echo "$verb" >>"$FAKE_DIR/calls"
installs=$(grep -c install "$FAKE_DIR/calls")
case "$FAKE_MODE/$verb" in
  */update) if [ "$FAKE_MODE" = offline ]; then
              echo "Err:1 http://deb.debian.org/debian bookworm InRelease"
              echo "  Temporary failure resolving 'deb.debian.org'"
              echo "W: Failed to fetch http://deb.debian.org/debian/dists/bookworm/InRelease  Temporary failure resolving 'deb.debian.org'"
              echo "W: Some index files failed to download. They have been ignored, or old ones used instead."
            else
              echo "Hit:1 http://deb.debian.org/debian bookworm InRelease"
            fi; exit 0 ;;
  unknown/install|offline/install) echo "E: Unable to locate package nosuchpkg" >&2; exit 100 ;;
  locked/install) if [ "$installs" -le 2 ]; then
                    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
                    echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
                    exit 100
                  fi; exit 0 ;;
  waited/install) echo "Waiting for cache lock: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
                  echo "E: Unable to locate package nosuchpkg" >&2; exit 100 ;;
  broken/install) echo "E: Sub-process /usr/bin/dpkg returned an error code (1)" >&2; exit 100 ;;
esac
EOF
chmod +x "$work/apt-get"

failures=0
# name | mode | exit code | calls, in order | what stderr's last line starts with
cases=(
  "unknown package fails at once|unknown|1|update install|tools/setup: the package registry has no package nosuchpkg; is it spelt right?"
  "unreachable registry fails at once|offline|1|update install|tools/setup: cannot reach the package registry: Temporary failure resolving 'deb.debian.org'"
  "held lock is waited for|locked|0|update install install install|tools/setup: installed nosuchpkg"
  "apt-get's own wait for the lock is no reason to try again|waited|1|update install|tools/setup: the package registry has no package nosuchpkg"
  "other failure fails at once|broken|1|update install|tools/setup: apt-get install failed: E: Sub-process /usr/bin/dpkg returned an error code (1)"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name mode code calls says <<<"$row"
  rm -f "$work/calls" && touch "$work/calls"
  FAKE_MODE="$mode" FAKE_DIR="$work" BFX_APT_GET="$work/apt-get" BFX_SETUP_WAIT=0 TMPDIR="$work" \
    "$root/tools/setup" nosuchpkg 2>"$work/err" >/dev/null
  got=$?
  last="$(tail -n1 "$work/err")"
  tries="$(grep -c 'trying again' "$work/err")"
  want_tries=$(($(wc -w <<<"$calls") - 2))
  problems=()
  [ "$got" = "$code" ] || problems+=("exit code $got, not $code")
  [ "$(paste -sd' ' "$work/calls")" = "$calls" ] || problems+=("apt-get calls: $(paste -sd' ' "$work/calls"), not $calls")
  [[ "$last" == "$says"* ]] || problems+=("last line: $last")
  [ "$tries" = "$want_tries" ] || problems+=("$tries retries announced, not $want_tries")
  # A failure is one line after the one that says what is being installed.
  [ "$code" = 0 ] || [ "$(grep -vc 'trying again' "$work/err")" = 2 ] || problems+=("stderr: $(cat "$work/err")")
  if ((${#problems[@]})); then
    echo "FAILED: $name: ${problems[*]}"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
done

# With every package installed it does nothing: the fake must not be called.
needed=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev libfmt-dev)
if [ "$(dpkg-query -W -f='${Status}\n' "${needed[@]}" 2>/dev/null | grep -c "install ok installed")" != "${#needed[@]}" ]; then
  echo "skipped: all installed is a no-op (this machine lacks a package)"
else
  rm -f "$work/calls" && touch "$work/calls"
  if FAKE_MODE=broken FAKE_DIR="$work" BFX_APT_GET="$work/apt-get" "$root/tools/setup" && [ ! -s "$work/calls" ]; then
    echo "ok: all installed is a no-op"
  else
    echo "FAILED: all installed is a no-op: apt-get was called"
    failures=$((failures + 1))
  fi
fi
exit $((failures > 0))
