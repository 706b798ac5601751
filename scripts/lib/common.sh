# Shared by the scripts: paths, packages, the display and the Wine prefixes.
# shellcheck shell=bash

PAVOLET_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
PAVOLET_BUILD=$PAVOLET_ROOT/build
WINE64=/usr/lib/wine/wine64

PAVOLET_PACKAGES=(
  wine64 libgl1-mesa-dri g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix cmake ninja-build
  googletest duktape-dev xvfb xauth x11-utils xdotool imagemagick fonts-wqy-microhei
  fonts-liberation python3 locales clang libclang-rt-dev openssl osslsigncode
)

log() { printf '[pavolet] %s\n' "$*" >&2; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the Debian packages that are missing (64-bit only).
ensure_packages() {
  local missing=() p
  for p in "${PAVOLET_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  # Node.js may come from another source than Debian; only its commands matter.
  command -v node >/dev/null 2>&1 || missing+=(nodejs)
  command -v npm >/dev/null 2>&1 || missing+=(npm)
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-suggests "${missing[@]}" >/dev/null
}

# Starts Xvfb when there is no usable display; sets PAVOLET_XVFB_PID when it did.
ensure_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  local n
  for n in $(seq 90 120); do
    [ -e "/tmp/.X${n}-lock" ] && continue
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    PAVOLET_XVFB_PID=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 1 50); do
      xdpyinfo >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    kill "$PAVOLET_XVFB_PID" 2>/dev/null
  done
  log "could not start Xvfb"
  return 1
}

# Exports the Wine environment for the prefix named by $1 (test or run).
wine_env() {
  export WINEPREFIX=$PAVOLET_BUILD/wine/$1
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEARCH=win64
  # A Chinese ANSI code page (936), as on the program's users' systems; the
  # locale is compiled into build/ so that no system locale must be enabled.
  ensure_locale
  export LOCPATH=$PAVOLET_BUILD/locale
  export LANG=zh_CN.UTF-8
}

ensure_locale() {
  [ -d "$PAVOLET_BUILD/locale/zh_CN.UTF-8" ] && return 0
  mkdir -p "$PAVOLET_BUILD/locale"
  localedef -i zh_CN -f UTF-8 "$PAVOLET_BUILD/locale/zh_CN.UTF-8" >/dev/null 2>&1 || true
}

wine_reg() { "$WINE64" reg add "$@" /f >/dev/null 2>&1; }

# Boots the prefix once (Windows version $2: win10 or win7) and keeps it.
ensure_prefix() {
  local kind=$1 version=$2
  wine_env "$kind"
  local marker=$WINEPREFIX/.pavolet-ready-$version-2
  "$PAVOLET_ROOT/scripts/lib/wineserver-start"
  [ -f "$marker" ] && return 0
  log "preparing the Wine prefix $WINEPREFIX ($version)"
  mkdir -p "$WINEPREFIX"
  "$WINE64" wineboot -i </dev/null >/dev/null 2>&1
  "$WINE64" winecfg -v "$version" </dev/null >/dev/null 2>&1
  wine_reg 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
  wine_reg 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d ""
  local face
  for face in "Microsoft YaHei UI" "Microsoft YaHei" "Segoe UI" "Segoe UI Semibold" "SimSun"; do
    wine_reg 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d "WenQuanYi Micro Hei"
  done
  wine_reg 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ /d "Liberation Sans"
  wine_reg 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96
  # Without a window manager a managed window waits 2 s for one at every hide.
  wine_reg 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N
  touch "$marker"
}

# The native fuzz targets of the window-free readers (tests/fuzz), built into build/fuzz.
PAVOLET_FUZZ_TARGETS=(kxs_document object_tree local_storage note_file widget_files chest_files cards_file hotbar_files
                      scoreboard_file launch_command)

build_fuzz_targets() {
  local dir=$PAVOLET_BUILD/fuzz
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$PAVOLET_ROOT/tests/fuzz" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  fi
  cmake --build "$dir" -j "${PAVOLET_JOBS:-$(nproc)}" -- --quiet
}
