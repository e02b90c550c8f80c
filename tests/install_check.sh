#!/usr/bin/env bash
# Installs the build into a prefix of its own and checks what the desktop
# sees of it: the desktop entry and the AppStream metadata pass their
# validators without errors or warnings, every hicolor icon is there at its
# pixel size, the entry names the app id's icon, and the entry's
# StartupWMClass is the class the running program's window really carries, so
# that the desktop ties the window to its menu entry.
# Usage: install_check.sh <build folder> <app id>
set -uo pipefail

build_dir="$1"
app_id="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  fail "cmake --install"
fi

desktop="$prefix/share/applications/$app_id.desktop"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
for file in "$prefix/bin/velmora" "$desktop" "$metainfo" \
            "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" \
            "$prefix/share/doc/velmora/LICENSE" "$prefix/share/doc/velmora/DATA-LICENSE" \
            "$prefix/share/doc/velmora/copyright" "$prefix/share/doc/velmora/CC-BY-SA-4.0.txt" \
            "$prefix/share/doc/velmora/changelog.gz" "$prefix/share/man/man1/velmora.1.gz"; do
  [[ -f "$file" ]] || fail "not installed: ${file#"$prefix"/}"
done

# The desktop entry passes without a word, hints included (a hint names a
# menu the entry would miss). The AppStream metadata passes without an error
# or a warning; its infos and pedantic notes are let through.
if [[ -f "$desktop" ]]; then
  report="$(desktop-file-validate "$desktop" 2>&1)"
  status=$?
  if ((status != 0)) || [[ -n "$report" ]]; then
    echo "$report" >&2
    fail "desktop-file-validate"
  fi
fi
if [[ -f "$metainfo" ]]; then
  report="$(appstreamcli validate --no-net "$metainfo" 2>&1)"
  status=$?
  echo "appstreamcli validate: $report"
  if ((status != 0)) || grep -qE '^[EW]:' <<<"$report"; then
    fail "appstreamcli validate"
  fi
fi

# Width and height are the big-endian words at bytes 16 and 20 of a PNG.
pngSize() {
  local bytes
  bytes=($(od -An -tu1 -j16 -N8 "$1"))
  ((${#bytes[@]} == 8)) || return 1
  echo "$(((bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3]))x$(((bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7]))"
}
for size in 16 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  if [[ ! -f "$png" ]]; then
    fail "no ${size}x${size} icon"
  elif [[ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]]; then
    fail "${size}x${size} icon is no PNG"
  elif [[ "$(pngSize "$png")" != "${size}x${size}" ]]; then
    fail "${size}x${size} icon is $(pngSize "$png")"
  fi
done

entryValue() {
  sed -n "s/^$1=//p" "$desktop" | head -n 1
}
if [[ -f "$desktop" ]]; then
  icon="$(entryValue Icon)"
  [[ "$icon" == "$app_id" ]] || fail "desktop entry's Icon is '$icon', not '$app_id'"
  exec_line="$(entryValue Exec)"
  [[ "$exec_line" == "velmora" ]] || fail "desktop entry's Exec is '$exec_line'"
fi

# The window's WM_CLASS, as X shows it, from the installed program started on
# a display, a session bus and a data folder of its own.
if [[ -f "$desktop" && -x "$prefix/bin/velmora" ]]; then
  wm_class="$(XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=xcb dbus-run-session -- \
    xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
      "$1" >"$2/velmora.log" 2>&1 &
      program=$!
      for ((i = 0; i < 120; ++i)); do
        class="$(xwininfo -root -tree 2>/dev/null | sed -n "s/.*(\"velmora\" \"\([^\"]*\)\").*/\1/p" | head -n 1)"
        [[ -n "$class" ]] && break
        kill -0 "$program" 2>/dev/null || break
        sleep 0.5
      done
      kill "$program" 2>/dev/null
      wait "$program" 2>/dev/null
      echo "$class"
    ' run "$prefix/bin/velmora" "$work")"
  startup_class="$(entryValue StartupWMClass)"
  if [[ -z "$wm_class" ]]; then
    cat "$work/velmora.log" >&2
    fail "the installed program showed no window of instance \"velmora\""
  elif [[ "$startup_class" != "$wm_class" ]]; then
    fail "desktop entry's StartupWMClass is '$startup_class', the window's class is '$wm_class'"
  else
    echo "WM_CLASS class: $wm_class"
  fi
fi

((failures == 0)) || { echo "$failures failure(s)" >&2; exit 1; }
echo "installed files check out"
