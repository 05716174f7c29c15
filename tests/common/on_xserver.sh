#!/bin/sh
# Runs a display test on the X server CTest handed it. `./dev.sh test` starts several servers
# and names each by its display number in the resource file it gives CTest; the build's own
# resource file has one server, "inherited": the DISPLAY the test was started with.
server=${CTEST_RESOURCE_GROUP_0_XSERVER:-}
server=${server#id:}
server=${server%%,*}
case "$server" in
  '' | inherited) ;;
  *[!0-9]*)
    echo "on_xserver.sh: not a display number: '$server'" >&2
    exit 2
    ;;
  *) DISPLAY=":$server"; export DISPLAY ;;
esac
exec "$@"
