#!/usr/bin/python3
"""The window manager's close request, taken at once with a large photo and a live selection.

Ten times in a row the built editor opens a 10-megapixel photo this script writes, the quick
selection brush is dragged over the object in it, and one close request (WM_DELETE_WINDOW) is
sent once the selection's outline shows. Each request must be taken within 5 s: the save
question shows, or the main window goes (and the editor then exits, within the driver's limit:
under a sanitizer on a loaded machine the teardown of the software renderer alone took seconds).
A screenshot of each outcome is kept.

    CloseRequestTest.py <palvorine executable> <artefact folder>
"""

import os
import shutil
import sys
import tempfile
import time

import numpy as np
from PIL import Image

from EditorDriver import (Failure, backtrace, check, close_window, drag, editor_environment, find_window, focus,
                          hang_limit, report_failure, screenshot, start, wait_exit, wait_outline, wait_title,
                          wait_close_taken, window_shown, xdo)

# 10.04 megapixels, the proportions of a camera's frame.
WIDTH, HEIGHT = 3872, 2592
RUNS = 10
OUTCOME_LIMIT = 5.0
QUESTION = "^Attention$"


# --- the photo -----------------------------------------------------------------------------

def make_photo(path):
    """A shaded red sphere on a green woven background with grain."""
    y, x = np.mgrid[0:HEIGHT, 0:WIDTH].astype(np.float32)
    rng = np.random.default_rng(11)
    weave = 18.0 * np.sin(x / 7.0) * np.sin(y / 11.0)
    grain = rng.normal(0.0, 5.0, (HEIGHT, WIDTH)).astype(np.float32)
    bg = np.stack([60 + 40 * x / WIDTH + weave + grain,
                   110 + 30 * y / HEIGHT + 0.6 * weave + grain,
                   70 + 0.5 * weave + grain], axis=-1)
    cx, cy, r = WIDTH * 0.5, HEIGHT * 0.5, HEIGHT * 0.3
    dx, dy = (x - cx) / r, (y - cy) / r
    nz = np.sqrt(np.clip(1.0 - dx * dx - dy * dy, 0.0, 1.0))
    light = np.array([-0.4, -0.5, 0.77])
    light /= np.linalg.norm(light)
    shade = np.clip(dx * light[0] + dy * light[1] + nz * light[2], 0.0, 1.0)
    sphere = np.stack([60 + 190 * shade, 20 + 60 * shade, 20 + 40 * shade], axis=-1)
    cover = np.clip(r - np.sqrt((x - cx) ** 2 + (y - cy) ** 2) + 0.5, 0.0, 1.0)[..., None]
    img = np.clip(np.rint(cover * sphere + (1.0 - cover) * bg), 0, 255).astype(np.uint8)
    Image.fromarray(img, "RGB").save(path, "JPEG", quality=92)


# --- the screen ----------------------------------------------------------------------------

def largest_run(counts):
    """(start, end, total) of the run of nonzero counts with the largest total."""
    best, x = (0, 0, 0), 0
    while x < len(counts):
        end = x
        while end < len(counts) and counts[end] > 0:
            end += 1
        total = int(counts[x:end].sum())
        if total > best[2]:
            best = (x, end, total)
        x = end + 1
    return best


def find_sphere(shot):
    """The sphere's screen box (left, top, right, bottom) in the image window, or None. The
    navigator's small copy and the orange of the icons lie in runs of columns or rows of their
    own; the largest run is the window's copy."""
    red = (shot[..., 0] - shot[..., 1] > 30) & (shot[..., 1] < 100) & (shot[..., 2] < 100)
    left, right, _ = largest_run(red.sum(axis=0))
    top, bottom, total = largest_run(red[:, left:right].sum(axis=1))
    if total < 2000:
        return None
    return left, top, right, bottom


def wait_sphere(path, timeout=90):
    deadline = time.monotonic() + hang_limit(timeout)
    while True:
        box = find_sphere(screenshot(path))
        if box is not None:
            return box
        check(time.monotonic() < deadline, "the photo's sphere is not on the screen")
        time.sleep(0.2)


# --- one run -------------------------------------------------------------------------------

def one_run(number, executable, env, work, artefacts):
    """Ends the editor it started; returns None when the close request was taken, else why not."""
    stem = os.path.join(artefacts, "CloseRequest-%02d" % number)
    process = start(executable, "photo.jpg", env, work)
    try:
        main_window = wait_title(process, "photo.jpg", WIDTH, HEIGHT, timeout=90)
        left, top, right, bottom = wait_sphere(os.path.join(work, "shown.png"))
        focus(main_window)
        xdo("key", "--clearmodifiers", "q")
        cx, cy, r = (left + right) // 2, (top + bottom) // 2, (right - left) // 2
        end = (cx + r * 3 // 10, cy + r // 10)
        drag(cx - r * 4 // 10, cy, end[0], end[1])
        wait_outline(stem + "-selection.png", (left, top, right, bottom), end)

        close_window(main_window)
        sent = time.monotonic()
        outcome = wait_close_taken(process, main_window, hang_limit(OUTCOME_LIMIT), QUESTION)
        taken = time.monotonic() - sent
        screenshot(stem + "-outcome.png")
        if outcome is not None:
            # A question shown is the outcome asked for; the editor is ended below.
            ended = ""
            if outcome in ("exit", "closed"):
                code = wait_exit(process)
                check(code == 0, "run %d: the editor quit with %d" % (number, code))
                ended = ", the editor ended %.2f s after it" % (time.monotonic() - sent)
            print("run %d: %s %.2f s after the close request%s" % (number, outcome, taken, ended))
            return None
        # Lost: where the editor stands, then a second request to see whether it is taken.
        trace = backtrace(process)
        close_window(main_window)
        second = wait_close_taken(process, main_window, hang_limit(OUTCOME_LIMIT), QUESTION)
        print("run %d: nothing %.1f s after the close request; a second one gave %s" % (number, taken, second))
        print(trace[-4000:])
        return "run %d: the close request was not taken within %.0f s" % (number, hang_limit(OUTCOME_LIMIT))
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def main():
    executable, artefacts = sys.argv[1], sys.argv[2]
    os.makedirs(artefacts, exist_ok=True)
    work = tempfile.mkdtemp(prefix="palvorine-close-")
    env, _, _ = editor_environment(work)
    started = time.monotonic()
    lost = []
    try:
        make_photo(os.path.join(work, "photo.jpg"))
        for number in range(1, RUNS + 1):
            failure = one_run(number, executable, env, work, artefacts)
            if failure:
                lost.append(failure)
        check(not lost, "%d of %d close requests were lost: %s" % (len(lost), RUNS, "; ".join(lost)))
        print("%d close requests taken in %.1f s" % (RUNS, time.monotonic() - started))
    except Failure as failure:
        report_failure(failure, os.path.join(artefacts, "CloseRequest-failure.png"), work)
        return 1
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
