#!/usr/bin/python3
"""Narrow message boxes keep their title whole under a window manager.

The built editor runs on an X server of this test's own with openbox managing it, as a user
meets it, and shows its narrowest boxes: an empty x.jpg and a file that is gone, named on the
command line. The title bar openbox draws over each box is read back from the screen and compared
with the one it draws over the editor's main window, which has the same title ("NURVO Palvorine
v.6.0") and room to spare: the box's title must be drawn the same, not cut to "NURVO...e v.6.0".
Return answers the box, and the main window's frame is read once it is active again, so that
both title bars are drawn in the active state.

    MessageBoxTitleTest.py <palvorine executable> <artefact folder>
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np
from PIL import Image
from Xlib import X, Xatom, display

from EditorDriver import (Failure, check, close_window, editor_environment, hang_limit, report_failure, start,
                          wait_exit, xdo)

TITLE = "NURVO Palvorine v.6.0"
SKIPPED = 77


# --- the X server and its window manager ---------------------------------------------------

def start_server(work):
    """Xvfb on a free display (it names the display once it listens); the display's name."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1200x24", "-dpi", "96",
                               "-noreset", "-nolisten", "tcp"], pass_fds=(write,),
                              stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "xvfb.log"), "ab"))
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    check(number != "", "the X server did not start (see xvfb.log)")
    return server, ":" + number


def wait_window_manager(d, timeout=30):
    """Until openbox has taken the screen: it names itself on the root window."""
    root = d.screen().root
    check_atom = d.intern_atom("_NET_SUPPORTING_WM_CHECK")
    deadline = time.monotonic() + hang_limit(timeout)
    while root.get_full_property(check_atom, X.AnyPropertyType) is None:
        check(time.monotonic() < deadline, "openbox did not take the screen")
        time.sleep(0.1)


# --- windows -------------------------------------------------------------------------------

class Windows:
    def __init__(self, d):
        self.d = d
        self.root = d.screen().root
        self.clients = d.intern_atom("_NET_CLIENT_LIST")
        self.name = d.intern_atom("_NET_WM_NAME")
        self.utf8 = d.intern_atom("UTF8_STRING")
        self.extents = d.intern_atom("_NET_FRAME_EXTENTS")
        self.active = d.intern_atom("_NET_ACTIVE_WINDOW")

    def titled(self):
        """The managed windows titled TITLE: (main window, box), each None while absent. The
        box is the one that names a window it belongs to."""
        main = box = None
        listed = self.root.get_full_property(self.clients, Xatom.WINDOW)
        for wid in (listed.value if listed else []):
            window = self.d.create_resource_object("window", wid)
            try:
                title = window.get_full_property(self.name, self.utf8)
                if title is None or title.value.decode("utf-8", "replace") != TITLE:
                    continue
                if window.get_wm_transient_for():
                    box = window
                else:
                    main = window
            except Exception:  # gone meanwhile
                continue
        return main, box

    def is_active(self, window):
        active = self.root.get_full_property(self.active, Xatom.WINDOW)
        return active is not None and len(active.value) > 0 and active.value[0] == window.id

    def frame(self, window):
        """The frame openbox drew around `window` on the screen: (left, top, right, bottom) and
        the height of its top edge (the title bar and the border above it), or None before
        openbox has framed it."""
        extents = window.get_full_property(self.extents, Xatom.CARDINAL)
        if extents is None or len(extents.value) != 4:
            return None
        left, right, top, bottom = extents.value
        geometry = window.get_geometry()
        origin = self.root.translate_coords(window, 0, 0)
        x, y = origin.x, origin.y
        return (x - left, y - top, x + geometry.width + right, y + geometry.height + bottom), top


def wait_for(condition, what, timeout=60):
    deadline = time.monotonic() + hang_limit(timeout)
    while True:
        value = condition()
        if value:
            return value
        check(time.monotonic() < deadline, what)
        time.sleep(0.1)


# --- the screen ----------------------------------------------------------------------------

def screen(path):
    subprocess.run(["import", "-window", "root", path], check=True, capture_output=True)
    return np.asarray(Image.open(path).convert("RGB")).astype(np.int16)


def settled_title_bar(windows, window, path):
    """The frame's title bar on the screen once two screenshots in a row show it alike (openbox
    repaints a frame as its window gains or loses the focus), with the frame and the shot."""
    last = None
    deadline = time.monotonic() + hang_limit(30)
    while True:
        framed = windows.frame(window)
        if framed is not None:
            (left, top, right, _), height = framed
            shot = screen(path)
            bar = shot[top:top + height, left:right]
            if last is not None and last.shape == bar.shape and np.array_equal(last, bar):
                return bar, framed, shot
            last = bar
        check(time.monotonic() < deadline, "the frame's title bar did not settle")
        time.sleep(0.2)


def drawn(bar):
    """What openbox drew on its title bar's background: pixels far from their row's median
    (the bar is a gradient from top to bottom, even along each row)."""
    background = np.median(bar, axis=1, keepdims=True)
    return np.abs(bar - background).max(axis=-1) > 60


def clusters(drawn_columns, gap=4):
    """Runs of columns with something drawn, runs apart by at most `gap` columns joined."""
    found = []
    for x in np.nonzero(drawn_columns)[0]:
        if found and x - found[-1][1] <= gap:
            found[-1][1] = int(x) + 1
        else:
            found.append([int(x), int(x) + 1])
    return found


def title_text(bar_drawn, icon_end, buttons_room):
    """The drawn title between the frame's icon and its buttons: its first column and its
    pixels, or None when nothing is drawn there."""
    width = bar_drawn.shape[1]
    label = bar_drawn[:, icon_end:width - buttons_room]
    columns = np.nonzero(label.any(axis=0))[0]
    if len(columns) == 0:
        return None
    return icon_end + int(columns[0]), label[:, columns[0]:columns[-1] + 1]


# --- the run -------------------------------------------------------------------------------

CASES = [
    # (name, argument, file content or None for a file that is not there)
    ("empty-x-jpg", "x.jpg", b""),
    ("gone-file", "gone.jpg", None),
]


def run_case(executable, artefacts, work, windows, name, argument, content):
    env, _, _ = editor_environment(work)
    path = os.path.join(work, argument)
    if content is not None:
        with open(path, "wb") as f:
            f.write(content)
    process = start(executable, argument, env, work)
    try:
        main, box = wait_for(lambda: (lambda m, b: (m, b) if m and b else None)(*windows.titled()),
                             "%s: no box titled %r over the main window" % (name, TITLE))
        wait_for(lambda: windows.is_active(box), "%s: the box is not active" % name)
        box_bar, ((left, top, right, bottom), height), shot = settled_title_bar(
            windows, box, os.path.join(work, "box.png"))
        Image.fromarray(shot[max(0, top - 20):bottom + 20, max(0, left - 20):right + 20].astype(np.uint8)).save(
            os.path.join(artefacts, "MessageBoxTitle-%s.png" % name))
        box_width = right - left

        # Return answers the box, as the user closes it; then the main window's frame.
        xdo("key", "Return")
        wait_for(lambda: windows.titled()[1] is None, "%s: Return did not close the box" % name)
        wait_for(lambda: windows.is_active(main), "%s: the main window is not active again" % name)
        main_bar, ((mleft, mtop, mright, _), mheight), mshot = settled_title_bar(
            windows, main, os.path.join(work, "main.png"))
        Image.fromarray(mshot[mtop:mtop + mheight + 40, mleft:mright].astype(np.uint8)).save(
            os.path.join(artefacts, "MessageBoxTitle-%s-main.png" % name))
        check(height == mheight, "%s: title bars of %d and %d pixels" % (name, height, mheight))

        # On the main window's wide frame the icon and the buttons stand far from the title,
        # which openbox centres: their places at the two ends are the same on every frame.
        reference = drawn(main_bar)
        ends = clusters(reference.any(axis=0))
        check(len(ends) >= 3, "%s: no icon, title and buttons on the main window's frame" % name)
        icon_end, buttons_room = ends[0][1], reference.shape[1] - ends[-1][0]
        theirs = title_text(reference, icon_end, buttons_room)
        ours = title_text(drawn(box_bar), icon_end, buttons_room)
        check(theirs is not None, "%s: no title on the main window's frame" % name)
        check(ours is not None, "%s: no title on a %d-pixel box" % (name, box_width))
        print("%s: the title drawn %d px wide over a %d-pixel box, %d px over the main window"
              % (name, ours[1].shape[1], box_width, theirs[1].shape[1]))
        check(ours[1].shape == theirs[1].shape,
              "%s: the box's title is drawn %d px wide, the main window's %d px: cut short in a %d-pixel box"
              % (name, ours[1].shape[1], theirs[1].shape[1], box_width))
        differ = int(np.count_nonzero(ours[1] != theirs[1]))
        ink = int(np.count_nonzero(theirs[1]))
        check(differ <= ink // 20, "%s: the box's title is not drawn as the main window's: %d of %d pixels differ"
              % (name, differ, ink))
        close_window(main.id)
        code = wait_exit(process)
        process = None
        check(code == 0, "%s: the editor quit with %d" % (name, code))
    finally:
        if process is not None and process.poll() is None:
            process.kill()
            process.wait()
        if content is not None and os.path.exists(path):
            os.remove(path)


def main():
    executable, artefacts = sys.argv[1], sys.argv[2]
    for tool in ("openbox", "Xvfb", "xdotool", "import"):
        if shutil.which(tool) is None:
            print("SKIPPED: %s is not installed (./dev.sh deps installs it)" % tool)
            return SKIPPED
    os.makedirs(artefacts, exist_ok=True)
    # The box shows the file's path: a short one leaves it as narrow as a user's box can be.
    work = tempfile.mkdtemp(prefix="p", dir="/tmp")
    server = manager = None
    try:
        server, name = start_server(work)
        os.environ["DISPLAY"] = name
        env, _, home = editor_environment(work)
        # openbox with the system's own settings (its theme and title font), as installed.
        manager = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                   stderr=open(os.path.join(work, "openbox.log"), "ab"))
        d = display.Display(name)
        wait_window_manager(d)
        windows = Windows(d)
        failures = []
        for case in CASES:
            try:
                run_case(executable, artefacts, work, windows, *case)
            except Failure as failure:
                report_failure(failure, os.path.join(artefacts, "MessageBoxTitle-%s-failure.png" % case[0]), work)
                failures.append(case[0])
        if failures:
            print("%d of %d cases failed: %s" % (len(failures), len(CASES), ", ".join(failures)))
            return 1
    except Failure as failure:
        report_failure(failure, os.path.join(artefacts, "MessageBoxTitle-failure.png"), work)
        return 1
    finally:
        for process in (manager, server):
            if process is not None and process.poll() is None:
                process.terminate()
                process.wait()
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
