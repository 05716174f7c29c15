#!/usr/bin/env bash
# Palvorine's developer entry point.
#   ./dev.sh run    install what is missing, build, start the editor
#   ./dev.sh test   install what is missing, build, run every test
#   ./dev.sh build  install what is missing and build
#   ./dev.sh deps   only install the Debian packages the build and tests need
# PRESET=asan|tsan selects a sanitizer build for build and test.
set -euo pipefail
# Files named to `run` are the caller's: the editor starts in the caller's folder.
CALLER_DIR=$PWD
cd "$(dirname "$0")"
ROOT=$PWD

PRESET=${PRESET:-default}
case "$PRESET" in
  default) BUILD_DIR=build ;;
  *) BUILD_DIR=build-$PRESET ;;
esac

PACKAGES=(
  cmake ninja-build ccache g++ clang lld libclang-rt-14-dev pkg-config
  qtbase5-dev qtbase5-private-dev libqt5opengl5-dev libqt5svg5-dev libqt5webkit5-dev
  qttools5-dev qttools5-dev-tools qttranslations5-l10n
  zlib1g-dev libjpeg62-turbo-dev libminizip-dev libmd-dev libboost-dev libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri mesa-utils fonts-dejavu-core
  colord-data icc-profiles-free libimage-exiftool-perl imagemagick pngcheck libxml2-utils
  python3
  python3-pil
  libsecret-1-dev libsecret-tools gnome-keyring dbus openssl
  libtiff-tools
  exiv2
  libjpeg-turbo-progs
  xdotool
  python3-xlib python3-numpy python3-tifffile
  zip unzip
  poppler-utils
  fonts-ipafont-gothic
  # glibc's own function names, which a ThreadSanitizer suppression matches (tests/common).
  libc6-dbg
)

install_deps() {
  local missing=()
  local pkg
  for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

build() {
  local config=()
  # CI only runs the tests: line tables are all its backtraces need, and they compile faster.
  [ "${CI:-}" = true ] && config+=(-DPALVORINE_DEBUG_INFO=lines)
  cmake --preset "$PRESET" "${config[@]}" >/dev/null
  local start=$SECONDS
  cmake --build --preset "$PRESET" -j "$(nproc)"
  echo "Build took $((SECONDS - start)) s"
}

run_tests() {
  # One CTest run inside one X server: offscreen tests ignore it, display tests use it.
  # -noreset: by default the server resets when its last client leaves, and a test that
  # connects during that reset is refused.
  # One job more than there are cores: the display tests take the X server one at a time and
  # spend much of their time waiting for it, so the extra job keeps the cores busy meanwhile.
  local args=(--test-dir "$BUILD_DIR" --output-on-failure --no-label-summary -j "$(($(nproc) + 1))")
  [ "${CI:-}" = true ] && args+=(--timeout 900)
  exec xvfb-run -a -s "-screen 0 1600x1200x24 +extension GLX -dpi 96 -noreset" ctest "${args[@]}"
}

case "${1:-}" in
  deps) install_deps ;;
  build) install_deps; build ;;
  run)
    # Asked before installing and building: without a display the editor cannot open its window.
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      case "${QT_QPA_PLATFORM:-}" in
        offscreen* | minimal* | eglfs* | linuxfb* | vnc*) ;;
        *)
          echo "dev.sh run: no display (DISPLAY and WAYLAND_DISPLAY are unset): run it inside an X11 or Wayland session, or under xvfb-run" >&2
          exit 1
          ;;
      esac
    fi
    install_deps
    build
    cd "$CALLER_DIR"
    exec "$ROOT/$BUILD_DIR/app/palvorine" "${@:2}"
    ;;
  test)
    install_deps
    build
    run_tests
    ;;
  *)
    sed -n '2,8p' "$0"
    exit 2
    ;;
esac
