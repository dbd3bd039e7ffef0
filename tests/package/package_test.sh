#!/usr/bin/env bash
# The Debian package as a user gets it: built by CPack from the already built
# tree, its metadata and file list, lintian and appstreamcli where installed,
# and the programs run from the unpacked package.
#
#   package_test.sh BUILD_DIR SOURCE_DIR VERSION WORK_DIR
#
# Exits 77 (skipped) without dpkg-deb. The package stays in WORK_DIR.
set -euo pipefail

build=$1 source=$2 version=$3 work=$4
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; failed=1; }
failed=0

command -v dpkg-deb >/dev/null || skip "dpkg-deb is not installed (scripts/deps.sh installs it)"
command -v dpkg-shlibdeps >/dev/null || skip "dpkg-shlibdeps is not installed (package dpkg-dev; scripts/deps.sh installs it)"

rm -rf "$work"
mkdir -p "$work"
# The programs' own user folders, so that the machine's ~/.config/tq940 does
# not change what they print, and nothing is written into the real home.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
arch=$(dpkg --print-architecture)
deb=$work/tq940_${version}_${arch}.deb

# The build tree's CPack configuration, but without its pre-install step: with
# the Makefile generator that step builds every target, which must not happen
# inside a test. Naming a generator that has no such step (Ninja) makes CPack
# install the tree as it is built, into its staging folder under $work.
cat >"$work/CPackConfig.cmake" <<EOF
include("$build/CPackConfig.cmake")
set(CPACK_CMAKE_GENERATOR Ninja)
EOF
if ! cpack -G DEB --config "$work/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAILED: cpack" >&2
  exit 1
fi
[ -f "$deb" ] || { ls "$work" >&2; echo "FAILED: no $deb" >&2; exit 1; }
echo "built $(basename "$deb"), $(stat -c %s "$deb") bytes"

# --- Control fields ---------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
expect_field() {  # name, expected value
  local got
  got=$(field "$1")
  [ "$got" = "$2" ] || fail "control field $1 is '$got', expected '$2'"
}
expect_field Package tq940
expect_field Version "$version"
expect_field Architecture "$arch"
expect_field Section hamradio
expect_field Priority optional
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
description=$(field Description)
[ "$(printf '%s\n' "$description" | wc -l)" -gt 3 ] || fail "no long description: $description"
# Depends are computed from the executables' libraries.
depends=$(field Depends)
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6; do
  [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] || fail "Depends lacks $lib: $depends"
done

# --- Contents ---------------------------------------------------------------
# Every entry as "type mode owner path[ -> target]", directories left out.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {
  path = $6; for (i = 7; i <= NF; i++) path = path " " $i
  sub(/^\.\//, "", path)
  print substr($1, 1, 1), substr($1, 2), $2, path }' | sort -k4 >"$work/contents.txt"
expected=$(sort <<'EOF'
l rwxrwxrwx root/root usr/bin/tq940 -> ../lib/tq940/tq940
l rwxrwxrwx root/root usr/bin/tq940-cli -> ../lib/tq940/tq940-cli
l rwxrwxrwx root/root usr/bin/tq940-sim -> ../lib/tq940/tq940-sim
- rwxr-xr-x root/root usr/lib/tq940/tq940
- rwxr-xr-x root/root usr/lib/tq940/tq940-cli
- rwxr-xr-x root/root usr/lib/tq940/tq940-sim
- rw-r--r-- root/root usr/lib/tq940/setting.ini
- rw-r--r-- root/root usr/lib/tq940/english.lang
- rw-r--r-- root/root usr/lib/tq940/chinese.lang
- rw-r--r-- root/root usr/share/applications/tq940.desktop
- rw-r--r-- root/root usr/share/metainfo/org.tq940.Programmer.metainfo.xml
- rw-r--r-- root/root usr/share/mime/packages/tq940-pgm.xml
- rw-r--r-- root/root usr/share/icons/hicolor/48x48/apps/tq940.png
- rw-r--r-- root/root usr/share/icons/hicolor/128x128/apps/tq940.png
- rw-r--r-- root/root usr/share/icons/hicolor/48x48/mimetypes/application-x-tq940-pgm.png
- rw-r--r-- root/root usr/share/icons/hicolor/128x128/mimetypes/application-x-tq940-pgm.png
- rw-r--r-- root/root usr/share/man/man1/tq940.1.gz
- rw-r--r-- root/root usr/share/man/man1/tq940-cli.1.gz
- rw-r--r-- root/root usr/share/man/man1/tq940-sim.1.gz
- rw-r--r-- root/root usr/share/doc/tq940/copyright
- rw-r--r-- root/root usr/share/doc/tq940/changelog.gz
EOF
)
# The user's manual, when there is one, is the documentation folder's own business.
if ! diff -u <(sort -k4 <<<"$expected") <(grep -v ' usr/share/doc/tq940/manual/' "$work/contents.txt"); then
  fail "package contents differ from the expected list (- expected, + in the package)"
fi

# --- Packaged files that must agree with the project ------------------------
root=$work/root
dpkg-deb -x "$deb" "$root"
changelog_version=$(gzip -dc "$root/usr/share/doc/tq940/changelog.gz" | sed -n '1s/^tq940 (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$version" ] ||
  fail "packaging/changelog.in starts with version '$changelog_version', the project is $version: add an entry"
metainfo=$root/usr/share/metainfo/org.tq940.Programmer.metainfo.xml
grep -q "<release version=\"$version\"" "$metainfo" ||
  fail "the metainfo's releases lack $version: add a <release> to resources/desktop/org.tq940.Programmer.metainfo.xml"
head -1 "$root/usr/share/doc/tq940/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"

# --- lintian and appstreamcli -------------------------------------------------
if command -v lintian >/dev/null; then
  # --fail-on error: warnings are shown, errors fail.
  if lintian --fail-on error --info "$deb" >"$work/lintian.txt" 2>&1; then
    echo "lintian: no errors"
  else
    fail "lintian reports errors"
  fi
  cat "$work/lintian.txt"
else
  echo "SKIPPED: lintian is not installed (scripts/deps.sh installs it)"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
else
  echo "SKIPPED: appstreamcli is not installed (package appstream; scripts/deps.sh installs it)"
fi

# --- The programs, run from the unpacked package ------------------------------
# Through the links on the PATH: each program finds setting.ini and the
# language files in the program folder it links to.
bin=$root/usr/bin
if "$bin/tq940-cli" new "$work/radio.pgm" --range 1 && "$bin/tq940-cli" show "$work/radio.pgm" >"$work/show.txt"; then
  diff -u "$source/tests/cli/golden/show_new_range1.txt" "$work/show.txt" ||
    fail "tq940-cli show from the package differs from tests/cli/golden/show_new_range1.txt"
else
  fail "tq940-cli new or show from the package"
fi
"$bin/tq940-sim" --help >/dev/null || fail "tq940-sim --help from the package"
# The window starts, paints and ends.
if ! TQ940_QUIT_AFTER_PAINT=1 QT_QPA_PLATFORM=offscreen timeout 60 "$bin/tq940" >"$work/tq940.log" 2>&1; then
  cat "$work/tq940.log" >&2
  fail "tq940 from the package did not start"
fi

if [ "$failed" -ne 0 ]; then exit 1; fi
echo "package test passed"
