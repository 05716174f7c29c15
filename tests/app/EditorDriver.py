"""Driving the built editor from outside on the test X server, as a user does: its environment
and start, its windows by title, screenshots, keys and mouse through xdotool, and the window
manager's close request through python3-xlib. Shared by the tests beside this file.
"""

import os
import re
import shutil
import subprocess
import sys
import time

import numpy as np
from PIL import Image
from Xlib import X, display, error, protocol

TITLE = "NURVO Palvorine v.6.0 - {} (RGB/8, {}x{})"


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(*args, **kwargs):
    return subprocess.run(list(args), check=True, capture_output=True, **kwargs)


# --- the editor's process ------------------------------------------------------------------

# A sanitizer build starts and loads several times slower (CMake sets the factor for one): the
# limits that only bound a hang grow with it, the bounds a test checks do not.
HANG_FACTOR = float(os.environ.get("NURVO_HANG_LIMIT_FACTOR", "1"))


def hang_limit(seconds):
    return seconds * HANG_FACTOR


def editor_environment(work):
    env = dict(os.environ)
    home = os.path.join(work, "home")
    for key, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "home/.config"), ("XDG_DATA_HOME", "home/.local/share"),
                     ("XDG_CACHE_HOME", "home/.cache"), ("XDG_RUNTIME_DIR", "runtime")):
        env[key] = os.path.join(work, sub)
        os.makedirs(env[key], exist_ok=True)
    os.chmod(env["XDG_RUNTIME_DIR"], 0o700)
    # The editor finds its resources in the build tree, as when a developer runs it.
    env.pop("PALVORINE_RESOURCES", None)
    env["QT_QPA_PLATFORMTHEME"] = ""
    env["QT_QPA_PLATFORM"] = "xcb"
    env["LIBGL_ALWAYS_SOFTWARE"] = "1"
    return env, os.path.join(env["XDG_CONFIG_HOME"], "NURVO", "Palvorine.conf"), home


def start(executable, argument, env, work):
    return subprocess.Popen([executable, argument], cwd=work, env=env,
                            stdout=open(os.path.join(work, "editor.log"), "ab"), stderr=subprocess.STDOUT)


def backtrace(process):
    """Every thread's stack of a running editor, when a debugger is at hand; else empty."""
    if not shutil.which("gdb") or process.poll() is not None:
        return ""
    return subprocess.run(["gdb", "-p", str(process.pid), "-batch", "-ex", "thread apply all bt 15"],
                          capture_output=True, text=True, timeout=60).stdout


def wait_exit(process, timeout=30):
    try:
        return process.wait(timeout=hang_limit(timeout))
    except subprocess.TimeoutExpired:
        # Where it stands, for the report.
        print(backtrace(process)[-6000:])
        raise Failure("the editor did not quit after the close request (a question left open?)")


def report_failure(failure, shot, work):
    """The screen as it was and the end of the editor's log, with the failure."""
    subprocess.run(["import", "-window", "root", shot])
    print("FAILED: %s" % failure)
    log = os.path.join(work, "editor.log")
    if os.path.exists(log):
        with open(log, errors="replace") as f:
            sys.stdout.write(f.read()[-4000:])


# --- X: windows, screen, keys --------------------------------------------------------------

def find_window(title_regex, timeout):
    deadline = time.monotonic() + timeout
    while True:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title_regex],
                             capture_output=True, text=True)
        ids = out.stdout.split()
        if ids:
            return int(ids[-1])
        if time.monotonic() >= deadline:
            return None
        time.sleep(0.1)


def wait_title(process, name, width, height, timeout=40):
    title = TITLE.format(name, width, height)
    wid = find_window("^" + re.escape(title) + "$", hang_limit(timeout))
    check(wid is not None, "no window titled %r (exit code %r)" % (title, process.poll()))
    return wid


def screenshot(path):
    run("import", "-window", "root", path)
    return np.asarray(Image.open(path).convert("RGB")).astype(np.int16)


def xdo(*args):
    run("xdotool", *[str(a) for a in args])


def focus(wid):
    subprocess.run(["xdotool", "windowfocus", "--sync", str(wid)], capture_output=True, timeout=5)


def drag(x0, y0, x1, y1):
    xdo("mousemove", "--sync", x0, y0)
    time.sleep(0.2)
    xdo("mousedown", 1)
    steps = 12
    for i in range(1, steps + 1):
        xdo("mousemove", "--sync", x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
        time.sleep(0.03)
    time.sleep(0.2)
    xdo("mouseup", 1)
    time.sleep(0.3)


def close_window(wid):
    """The window manager's close request (WM_DELETE_WINDOW) to the window."""
    d = display.Display()
    window = d.create_resource_object("window", wid)
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    # A round trip before hanging up: the X server drops the requests it has not yet read from
    # a client that has gone, and a loaded server often has not read the last one. With a
    # flush alone the close request was now and then never delivered.
    d.sync()
    d.close()


def window_shown(wid):
    """Whether the window still exists and is mapped."""
    d = display.Display()
    try:
        return d.create_resource_object("window", wid).get_attributes().map_state == X.IsViewable
    except error.XError:
        return False
    finally:
        d.close()


def wait_close_taken(process, wid, timeout, question=None):
    """How a close request sent to window wid was taken within timeout seconds: 'exit', 'closed'
    (the window went; the editor is still ending, which a sanitizer build makes slow) or
    'question' (a window whose title matches the pattern `question` came); None if not at all."""
    deadline = time.monotonic() + timeout
    while True:
        if process.poll() is not None:
            return "exit"
        if question is not None and find_window(question, 0) is not None:
            return "question"
        if not window_shown(wid):
            return "closed"
        if time.monotonic() >= deadline:
            return None
        time.sleep(0.05)


def outline_pixels(shot, box, pointer):
    """Near-white pixels in and around a screen box that the test's photo keeps free of them: the
    marching ants of a selection there make them. The tool outline at the pointer is left out."""
    left, top, right, bottom = box
    area = shot[max(0, top - 6):bottom + 6, max(0, left - 6):right + 6]
    white = np.all(area > 200, axis=-1)
    px, py = pointer[0] - max(0, left - 6), pointer[1] - max(0, top - 6)
    white[max(0, py - 40):py + 40, max(0, px - 40):px + 40] = False
    return int(np.count_nonzero(white))


def wait_outline(path, box, pointer, timeout=60):
    deadline = time.monotonic() + hang_limit(timeout)
    while True:
        if outline_pixels(screenshot(path), box, pointer) >= 60:
            return
        check(time.monotonic() < deadline, "no selection outline after the stroke")
        time.sleep(0.2)
