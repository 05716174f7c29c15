#!/usr/bin/python3
"""Paths typed straight into the own file dialogs of the built editor, on the test X server.

The editor opens one photo this script writes. Ctrl+O, then the full path of another photo typed
at once, without a click, and Return: the other photo must be the document, its colour on the
screen. Ctrl+A and Ctrl+S, then a new full path typed at once and Return: the result must be
written there. xdotool's keys go wherever the X keyboard focus is, so they reach the name field
only when the dialog gave it the focus. Screenshots of each dialog with the typed path and of the
opened photo are kept.

    TypedPathTest.py <palvorine executable> <artefact folder>
"""

import os
import shutil
import sys
import tempfile
import time

import numpy as np
from PIL import Image

from EditorDriver import (Failure, check, close_window, find_window, focus, editor_environment, hang_limit,
                          report_failure, screenshot, start, wait_exit, wait_title, xdo)

WIDTH, HEIGHT = 160, 120
FIRST = (40, 80, 120)
OTHER = (200, 40, 160)


def write_photo(path, colour):
    image = np.zeros((HEIGHT, WIDTH, 3), np.uint8)
    image[:] = colour
    Image.fromarray(image, "RGB").save(path)


def colour_pixels(shot, colour):
    return int(np.count_nonzero(np.all(np.abs(shot - np.array(colour, dtype=np.int16)) <= 3, axis=-1)))


def type_at_once(main_window, keys, title, path, shot):
    """`keys` in the main window, then `path` and Return into the dialog titled `title` as soon
    as it has the keyboard, with no click; a screenshot with the typed path is kept."""
    focus(main_window)
    xdo("key", "--clearmodifiers", keys)
    dialog = find_window(title, hang_limit(30))
    check(dialog is not None, "no dialog titled %s after %s" % (title, keys))
    focus(dialog)
    xdo("type", "--delay", 5, path)
    screenshot(shot)
    xdo("key", "Return")


def main():
    executable, artefacts = sys.argv[1], sys.argv[2]
    os.makedirs(artefacts, exist_ok=True)
    work = tempfile.mkdtemp(prefix="palvorine-typed-")
    env, _, _ = editor_environment(work)
    process = None
    try:
        write_photo(os.path.join(work, "first.png"), FIRST)
        os.makedirs(os.path.join(work, "elsewhere"))
        other = os.path.join(work, "elsewhere", "other.png")
        write_photo(other, OTHER)

        process = start(executable, "first.png", env, work)
        main_window = wait_title(process, "first.png", WIDTH, HEIGHT)

        # Open: the window takes the other photo's title, and the photo shows on the screen.
        type_at_once(main_window, "ctrl+o", "^Select File to Open$", other,
                     os.path.join(artefacts, "TypedPath-open-dialog.png"))
        main_window = wait_title(process, "other.png", WIDTH, HEIGHT)
        deadline = time.monotonic() + hang_limit(30)
        while colour_pixels(screenshot(os.path.join(work, "opened.png")), OTHER) < WIDTH * HEIGHT:
            check(time.monotonic() < deadline, "the other photo is not on the screen")
            time.sleep(0.2)
        shutil.copy(os.path.join(work, "opened.png"), os.path.join(artefacts, "TypedPath-opened.png"))

        # Save As: the whole photo covered and written where the typed path says.
        focus(main_window)
        xdo("key", "--clearmodifiers", "ctrl+a")
        result = os.path.join(work, "elsewhere", "result.png")
        type_at_once(main_window, "ctrl+s", "^Save as$", result, os.path.join(artefacts, "TypedPath-save-dialog.png"))
        deadline = time.monotonic() + hang_limit(60)
        while not os.path.exists(result):
            check(time.monotonic() < deadline, "%s was not written" % result)
            time.sleep(0.1)
        # The name may show before the last bytes are in: read until the file is whole.
        deadline = time.monotonic() + hang_limit(30)
        while True:
            try:
                with Image.open(result) as written:
                    size = written.size
                break
            except (OSError, SyntaxError):
                check(time.monotonic() < deadline, "%s is not a whole PNG" % result)
                time.sleep(0.1)
        check(size == (WIDTH, HEIGHT), "%s is %r" % (result, size))

        while find_window("^Save as$", 0.1) is not None:
            time.sleep(0.1)
        time.sleep(0.5)
        close_window(main_window)
        code = wait_exit(process)
        process = None
        check(code == 0, "the editor quit with %d" % code)
        print("opened and saved through typed paths")
    except Failure as failure:
        report_failure(failure, os.path.join(artefacts, "TypedPath-failure.png"), work)
        return 1
    finally:
        if process is not None and process.poll() is None:
            process.kill()
            process.wait()
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
