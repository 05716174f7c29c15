#!/usr/bin/env bash
# Palvorine's developer entry point.
#   ./dev.sh run    install what is missing, build the editor alone, start it
#   ./dev.sh test   install what is missing, build everything, run every test
#   ./dev.sh build  install what is missing and build everything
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
  # The window manager that frames the editor's boxes in a display test.
  openbox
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

# build [target...]: the whole tree, or only the targets named. Both use the one build folder, so
# a later whole build reuses what a narrower one made.
build() {
  local config=() targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  # CI only runs the tests: line tables are all its backtraces need, and they compile faster.
  [ "${CI:-}" = true ] && config+=(-DPALVORINE_DEBUG_INFO=lines)
  cmake --preset "$PRESET" "${config[@]}" >/dev/null
  local start=$SECONDS
  cmake --build --preset "$PRESET" -j "$(nproc)" "${targets[@]}"
  echo "Build took $((SECONDS - start)) s"
}

# The X servers of a test run, each started on a free display (-displayfd names it once the
# server listens), and the CTest resource file that names them. -noreset: by default a server
# resets when its last client leaves, and a test that connects during that reset is refused.
XSERVER_PIDS=()
start_xservers() {
  local count=$1 dir=$2 i display fifo
  local spec='{ "version": { "major": 1, "minor": 0 }, "local": [ { "xserver": ['
  for ((i = 0; i < count; i++)); do
    fifo=$dir/display-$i
    rm -f "$fifo"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1600x1200x24 +extension GLX -dpi 96 -noreset -nolisten tcp \
      3>"$fifo" 2>>"$dir/xvfb.log" &
    XSERVER_PIDS+=($!)
    display=
    read -r display <"$fifo" || true
    rm -f "$fifo"
    if [ -z "$display" ]; then
      echo "dev.sh test: an X server did not start (see $dir/xvfb.log)" >&2
      return 1
    fi
    if [ "$i" -eq 0 ]; then
      export DISPLAY=":$display"
    else
      spec+=','
    fi
    spec+=" { \"id\": \"$display\", \"slots\": 1 }"
  done
  echo "$spec ] } ] }" >"$dir/xservers.json"
}

stop_xservers() {
  [ ${#XSERVER_PIDS[@]} -eq 0 ] && return 0
  kill "${XSERVER_PIDS[@]}" 2>/dev/null || true
  wait "${XSERVER_PIDS[@]}" 2>/dev/null || true
}

run_tests() {
  # Offscreen tests ignore the X servers; a display test takes one to itself (its pointer, focus
  # and screen are the test's), so the display tests run as many at a time as there are servers:
  # one server made their chain the longest path of a run. One job more than there are cores:
  # display tests spend much of their time waiting for their server.
  local jobs=$(($(nproc) + 1))
  # A server for every three cores, two at least, four at most; PALVORINE_TEST_XSERVERS sets it.
  local servers=$(($(nproc) / 3))
  ((servers < 2)) && servers=2
  ((servers > 4)) && servers=4
  servers=${PALVORINE_TEST_XSERVERS:-$servers}
  trap stop_xservers EXIT
  start_xservers "$servers" "$ROOT/$BUILD_DIR"
  local args=(--test-dir "$BUILD_DIR" --output-on-failure --no-label-summary -j "$jobs"
    --resource-spec-file "$ROOT/$BUILD_DIR/xservers.json")
  [ "${CI:-}" = true ] && args+=(--timeout 900)
  ctest "${args[@]}"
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
    # The program and what it links: its translations, themes and icons are compiled into its
    # libraries and the texture library is staged when the tree is configured; tests and
    # benchmarks, two fifths of the steps, wait for `test`.
    build palvorine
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
