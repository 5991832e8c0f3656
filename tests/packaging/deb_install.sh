#!/usr/bin/env bash
# Builds the Debian package from this build tree, installs it with dpkg, runs the
# installed program, then removes it with dpkg -r. Root only. The machine is left
# as it was found: the test skips when the package or any of its files is already
# there or a dependency is missing, holds a lock against a second run, and takes
# away a package that a killed run left behind.
set -euo pipefail
build=$1
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
for tool in dpkg dpkg-deb dpkg-query dpkg-shlibdeps cpack flock; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

package=chronelle
marker=/var/tmp/chronelle-deb-test.installed
exec 9>/var/lock/chronelle-deb-test.lock
flock -w 600 9 || fail "another run holds the lock"

work=$(mktemp -d /tmp/chronelle-deb-XXXXXX)

# dpkg refuses to run while apt or another dpkg holds its lock: wait for it.
dpkg_retry() {
  local try out
  for try in $(seq 1 60); do
    if out=$(dpkg "$@" 2>&1); then
      printf '%s\n' "$out"
      return 0
    fi
    if ! grep -q "lock" <<<"$out"; then
      printf '%s\n' "$out" >&2
      return 1
    fi
    sleep 2
  done
  printf '%s\n' "$out" >&2
  return 1
}

status() { dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true; }

remove_ours() {
  if [ -e "$marker" ]; then
    [ -z "$(status)" ] || [ "$(status)" = not-installed ] || dpkg_retry --purge "$package" >/dev/null
    rm -f "$marker"
  fi
}
trap 'remove_ours; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM HUP

remove_ours # left by a run that was killed half-way

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package, got: ${debs[*]}"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
expected_name="${package}_${version}_$(dpkg --print-architecture).deb"
[ "$(basename "$deb")" = "$expected_name" ] || fail "package named $(basename "$deb"), not $expected_name"

# Nothing of the package may be on the machine already.
case "$(status)" in
  "" | not-installed) ;;
  *) skip "the $package package is already on this machine ($(status))" ;;
esac
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')
for f in $files; do
  [ ! -e "$f" ] && [ ! -L "$f" ] || skip "$f already exists"
done
# dpkg -i does not fetch dependencies: every one must be installed already.
IFS=',' read -ra clauses <<<"$(dpkg-deb -f "$deb" Depends)"
for clause in "${clauses[@]}"; do
  met=no
  IFS='|' read -ra alternatives <<<"$clause"
  for alt in "${alternatives[@]}"; do
    name=$(awk '{ print $1 }' <<<"$alt")
    name=${name%%:*}
    if [ "$(dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null)" = installed ]; then
      met=yes
    fi
  done
  [ $met = yes ] || skip "dependency not installed:$clause"
done

touch "$marker"
dpkg_retry -i "$deb" >/dev/null
[ "$(status)" = installed ] || fail "status after dpkg -i: $(status)"
out=$(/usr/bin/chronelle --version)
[ "$out" = "Chronelle $version" ] || fail "chronelle --version printed: $out"
for f in /usr/bin/chronelle /usr/libexec/chronelle-gui /usr/share/chronelle/aide.htm \
         /usr/share/chronelle/informations.txt /usr/share/applications/fr.trevalde.Chronelle.desktop \
         /usr/share/metainfo/fr.trevalde.Chronelle.metainfo.xml /usr/share/man/man1/chronelle.1.gz \
         /usr/share/man/fr/man1/chronelle.1.gz /usr/share/chronelle/en/aide.htm \
         /usr/share/chronelle/translations/chronelle_en.qm \
         /usr/share/icons/hicolor/scalable/apps/fr.trevalde.Chronelle.svg \
         /usr/share/dbus-1/interfaces/fr.trevalde.Chronelle1.xml; do
  [ -f "$f" ] || fail "$f is missing after dpkg -i"
done
echo "installed: $out"

dpkg_retry -r "$package" >/dev/null
case "$(status)" in
  "" | not-installed) ;;
  *) fail "status after dpkg -r: $(status)" ;;
esac
for f in $files; do
  [ ! -e "$f" ] || fail "$f is left after dpkg -r"
done
rm -f "$marker"
echo "removed cleanly: $expected_name"
