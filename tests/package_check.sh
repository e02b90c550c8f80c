#!/usr/bin/env bash
# Makes the Debian package from the build, as `cpack -G DEB` does, into a
# folder of its own and reads it back: its dependencies must be the ones
# worked out from the executable (the Qt libraries it links) together with
# what it uses without linking, and it must carry the program, the desktop
# files, a machine-readable copyright file, a Debian changelog and a manual
# page that man renders without a warning.
# Arguments: the build folder, the app id and the project's version.
set -euo pipefail

build="$1"
app_id="$2"
version="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack -G DEB did not make the package"
  exit 1
fi
packages=("$work"/velmora_*.deb)
[[ -f "${packages[0]}" ]] || { echo "FAIL: no velmora_*.deb in $(ls "$work")"; exit 1; }
package="${packages[0]}"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[[ "$(basename "$package")" == "velmora_${version}_$(dpkg --print-architecture).deb" ]] \
  || fail "package file named $(basename "$package")"
[[ "$(dpkg-deb -f "$package" Version)" == "$version" ]] || fail "Version $(dpkg-deb -f "$package" Version)"

# Depends: the libraries found by dpkg-shlibdeps (so the list is not kept by
# hand) and the packages the program needs without linking to them.
depends="$(dpkg-deb -f "$package" Depends)"
echo "Depends: $depends"
IFS=',' read -r -a entries <<<"$depends"
names=()
for entry in "${entries[@]}"; do
  entry="${entry#"${entry%%[![:space:]]*}"}"
  names+=("${entry%% *}")
done
for needed in libqt6webenginewidgets6 libqt6webenginecore6 libqt6webenginecore6-bin libqt6widgets6 libqt6dbus6 \
              libjpeg62-turbo libfontconfig1 libstdc++6 libc6 \
              fonts-sil-scheherazade fonts-hosny-amiri fonts-dejavu-core fonts-lohit-beng-bengali fonts-wqy-microhei \
              xdg-utils; do
  printf '%s\n' "${names[@]}" | grep -qx "$needed" || fail "Depends lacks $needed"
done
for entry in "${entries[@]}"; do
  [[ "$entry" =~ ^[[:space:]]*lib.*\(\>=\ [0-9] ]] && continue
  [[ "$entry" =~ ^[[:space:]]*(fonts-sil-scheherazade|fonts-hosny-amiri|fonts-dejavu-core|fonts-lohit-beng-bengali|fonts-wqy-microhei|xdg-utils)$ ]] && continue
  fail "unexpected dependency '$entry'"
done

contents="$(dpkg-deb -c "$package" | awk '{print $6}')"
for file in ./usr/bin/velmora \
            "./usr/share/applications/$app_id.desktop" \
            "./usr/share/metainfo/$app_id.metainfo.xml" \
            "./usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
            "./usr/share/icons/hicolor/256x256/apps/$app_id.png" \
            ./usr/share/doc/velmora/copyright \
            ./usr/share/doc/velmora/changelog.gz \
            ./usr/share/man/man1/velmora.1.gz; do
  grep -qxF "$file" <<<"$contents" || fail "package lacks $file"
done

dpkg-deb -x "$package" "$work/root"
copyright="$work/root/usr/share/doc/velmora/copyright"
if [[ -f "$copyright" ]]; then
  [[ "$(head -n 1 "$copyright")" == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] \
    || fail "copyright file is not in the machine-readable format"
  grep -qx "License: GPL-3+" "$copyright" || fail "copyright names no GPL-3+ for the code"
  grep -qx "License: CC-BY-SA-4.0" "$copyright" || fail "copyright names no CC-BY-SA-4.0 for the data"
fi
"$work/root/usr/bin/velmora" --version | grep -qx "Velmora $version" || fail "the packaged program's --version"

# The changelog is one Debian knows how to read, for this version.
changelog="$work/root/usr/share/doc/velmora/changelog.gz"
if [[ -f "$changelog" ]]; then
  gzip -dc "$changelog" >"$work/changelog"
  read_version="$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>"$work/changelog.err")" \
    || { cat "$work/changelog.err"; fail "dpkg-parsechangelog cannot read the changelog"; }
  [[ "$read_version" == "$version" ]] || fail "the changelog's version is '$read_version'"
  [[ ! -s "$work/changelog.err" ]] || { cat "$work/changelog.err"; fail "dpkg-parsechangelog warns"; }
fi

# The manual page renders without a warning and names every switch, every
# file the program writes and the environment it reads.
page="$work/root/usr/share/man/man1/velmora.1.gz"
if [[ -f "$page" ]]; then
  rendered="$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" 2>"$work/man.err")" \
    || fail "man -l cannot render the manual page"
  [[ ! -s "$work/man.err" ]] || { cat "$work/man.err"; fail "man -l warns about the manual page"; }
  # Every warning groff knows of, not only man's default few.
  gzip -dc "$page" | groff -man -ww -z 2>"$work/groff.err"
  [[ ! -s "$work/groff.err" ]] || { cat "$work/groff.err"; fail "groff warns about the manual page"; }
  for expected in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT \
                  -iconic -maximized -RegServer -UnregServer -Automation -Embedding --help --version \
                  HKEY_CLASSES_ROOT.reg velmora.DocHostUIHandler.service velmora.conf Help.chm \
                  XDG_DATA_HOME XDG_CONFIG_HOME; do
    grep -qF -- "$expected" <<<"$rendered" || fail "the manual page does not show $expected"
  done
fi

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "package_check: $(basename "$package") passed"
