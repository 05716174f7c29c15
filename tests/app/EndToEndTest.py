#!/usr/bin/python3
"""The built editor driven from outside, as a user drives it, on the test X server.

It opens a photo this script writes, selects a rectangle around the object with the mouse,
covers it with the library's default texture through the Save command, saves PNG and JPEG
results, walks undo and redo, closes the window through the window manager's protocol and
reopens what it wrote. The files are then checked with tools that share no code with the
editor: djpeg and cjpeg (libjpeg-turbo), pngcheck, exiftool and Pillow's PNG reader.

    EndToEndTest.py <palvorine executable> <artefact folder>
"""

import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np
from PIL import Image

from EditorDriver import (Failure, check, close_window, drag, editor_environment, find_window, focus,
                          hang_limit, report_failure, run, screenshot, start, wait_close_taken, wait_exit, wait_outline,
                          wait_title, xdo)

WIDTH, HEIGHT = 320, 240
MARK = 16
# Pure colours at the four corners, each on a 16 x 16 block of its own so that the JPEG keeps
# them pure enough to be found on the screen.
MARKS = {
    (0, 0): (255, 0, 0),
    (WIDTH - MARK, 0): (0, 255, 0),
    (0, HEIGHT - MARK): (0, 0, 255),
    (WIDTH - MARK, HEIGHT - MARK): (255, 0, 255),
}
# The rectangle dragged around the sphere, in image pixels: left, top, right, bottom.
RECT = (96, 56, 224, 184)
ARTIST = "Jane Tester"
TAKEN = "2024:05:06 07:08:09"
TIME_LIMIT = 120.0

started = time.monotonic()


def elapsed():
    return time.monotonic() - started


# --- the photo -----------------------------------------------------------------------------

def make_sample(path):
    """A shaded sphere on a textured background, the corner marks, then EXIF by exiftool."""
    y, x = np.mgrid[0:HEIGHT, 0:WIDTH].astype(np.float64)
    rng = np.random.default_rng(7)
    # Background: a smooth colour ramp with a woven pattern and some grain.
    weave = 18.0 * np.sin(x / 3.0) * np.sin(y / 5.0)
    grain = rng.normal(0.0, 6.0, (HEIGHT, WIDTH))
    bg = np.stack([70 + 40 * x / WIDTH + weave + grain,
                   90 + 30 * y / HEIGHT - weave + grain,
                   60 + weave * 0.5 + grain], axis=-1)
    # A Lambertian sphere lit from the upper left.
    cx, cy, r = 160.0, 120.0, 56.0
    dx, dy = (x - cx) / r, (y - cy) / r
    d2 = dx * dx + dy * dy
    nz = np.sqrt(np.clip(1.0 - d2, 0.0, 1.0))
    light = np.array([-0.4, -0.5, 0.77])
    light /= np.linalg.norm(light)
    shade = np.clip(dx * light[0] + dy * light[1] + nz * light[2], 0.0, 1.0)
    sphere = np.stack([40 + 200 * shade, 30 + 120 * shade, 20 + 60 * shade], axis=-1)
    cover = np.clip(r - np.sqrt((x - cx) ** 2 + (y - cy) ** 2) + 0.5, 0.0, 1.0)[..., None]
    img = cover * sphere + (1.0 - cover) * bg
    img = np.clip(np.rint(img), 0, 255).astype(np.uint8)
    for (mx, my), colour in MARKS.items():
        img[my:my + MARK, mx:mx + MARK] = colour
    Image.fromarray(img, "RGB").save(path, "JPEG", quality=95, subsampling=0)
    run("exiftool", "-q", "-overwrite_original", "-Artist=" + ARTIST, "-DateTimeOriginal=" + TAKEN, path)


# --- X: windows, screen, keys --------------------------------------------------------------

def find_marks(shot):
    """The screen position of the photo's top-left pixel, from the four corner marks."""
    found = {}
    for (mx, my), colour in MARKS.items():
        match = np.all(np.abs(shot - np.array(colour, dtype=np.int16)) <= 60, axis=-1)
        # Top-left corners of fully matching 14 x 14 windows: the navigator's small copy of
        # the photo has smaller marks and never matches.
        s = np.pad(match.astype(np.int32).cumsum(0).cumsum(1), ((1, 0), (1, 0)))
        k = 14
        full = s[k:, k:] - s[:-k, k:] - s[k:, :-k] + s[:-k, :-k] == k * k
        ys, xs = np.nonzero(full)
        check(len(ys) > 0, "corner mark %r not on the screen" % (colour,))
        y0, x0 = ys.min(), xs[ys == ys.min()].min()
        # The mark's own top-left: walk back over matching pixels.
        while y0 > 0 and match[y0 - 1, x0 + 7]:
            y0 -= 1
        while x0 > 0 and match[y0 + 7, x0 - 1]:
            x0 -= 1
        found[(mx, my)] = (int(x0) - mx, int(y0) - my)
    origins = list(found.values())
    ox, oy = origins[0]
    for other in origins[1:]:
        check(abs(other[0] - ox) <= 1 and abs(other[1] - oy) <= 1,
              "marks not at 100 %%: photo origins %r" % (origins,))
    return ox, oy


def wait_marks(path, timeout=60):
    """find_marks on screenshots until the photo's first paint shows all four marks."""
    deadline = time.monotonic() + hang_limit(timeout)
    while True:
        try:
            return find_marks(screenshot(path))
        except Failure:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.2)


def save_as(main, path, timeout=90):
    """Ctrl+S, then the full path typed into the own save dialog; waits for the file."""
    focus(main)
    xdo("key", "--clearmodifiers", "ctrl+s")
    dialog = find_window("^Save as$", hang_limit(timeout))
    check(dialog is not None, "no save dialog after Ctrl+S for %s" % os.path.basename(path))
    focus(dialog)
    time.sleep(0.5)
    # Into the name field, the second row from the dialog's bottom edge; the folder view may
    # hold the keyboard focus.
    geometry = dict(line.split("=", 1) for line in
                    run("xdotool", "getwindowgeometry", "--shell", str(dialog), text=True).stdout.split())
    xdo("mousemove", "--sync", int(geometry["X"]) + 300, int(geometry["Y"]) + int(geometry["HEIGHT"]) - 73)
    xdo("click", 1)
    time.sleep(0.2)
    xdo("key", "--clearmodifiers", "ctrl+a")
    xdo("type", "--delay", 5, path)
    xdo("key", "Return")
    deadline = time.monotonic() + hang_limit(30)
    while time.monotonic() < deadline and not os.path.exists(path):
        time.sleep(0.1)
    check(os.path.exists(path), "%s was not written" % path)
    # Gone with the dialog and the save's finish; the next command needs the window again.
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline and find_window("^Save as$", 0.1) is not None:
        time.sleep(0.1)
    time.sleep(0.5)


def close_and_wait(wid, process, shot):
    """WM_DELETE_WINDOW, then the exit code. The editor must take the first request; one that
    arrived while it waited for a worker without taking input used to stay queued until some
    other event came. It is taken when the window goes; the exit may follow later (a sanitizer
    build ends slowly). When it is not taken within 15 s, a screenshot is kept and a second
    request lets the editor end before the test fails."""
    close_window(wid)
    limit = hang_limit(15)
    if wait_close_taken(process, wid, limit) is None:
        screenshot(shot)
        close_window(wid)
        code = wait_exit(process)
        raise Failure("the close request was not taken within %.0f s; a second one ended the editor with %d" %
                      (limit, code))
    return wait_exit(process)


# --- images --------------------------------------------------------------------------------

def djpeg(path, work):
    out = os.path.join(work, os.path.basename(path) + ".ppm")
    with open(out, "wb") as f:
        subprocess.run(["djpeg", "-ppm", path], check=True, stdout=f)
    return np.asarray(Image.open(out).convert("RGB")).astype(np.int32)


def png(path):
    image = Image.open(path)
    check(image.size == (WIDTH, HEIGHT), "%s is %r" % (path, image.size))
    return np.asarray(image.convert("RGB")).astype(np.int32)


def psnr(a, b):
    mse = np.mean((a.astype(np.float64) - b.astype(np.float64)) ** 2)
    return float("inf") if mse == 0 else 10 * math.log10(255.0 ** 2 / mse)


def region_masks(grow, shrink):
    left, top, right, bottom = RECT
    outside = np.ones((HEIGHT, WIDTH), bool)
    outside[max(0, top - grow):bottom + grow, max(0, left - grow):right + grow] = False
    inside = np.zeros((HEIGHT, WIDTH), bool)
    inside[top + shrink:bottom - shrink, left + shrink:right - shrink] = True
    return outside, inside


def compare(work):
    sample = djpeg(os.path.join(work, "sample.jpg"), work)
    result = png(os.path.join(work, "result.png"))
    undone = png(os.path.join(work, "after-undo.png"))
    redone = png(os.path.join(work, "after-redo.png"))
    for name in ("result.png", "after-undo.png", "after-redo.png"):
        out = subprocess.run(["pngcheck", os.path.join(work, name)], capture_output=True, text=True)
        check(out.returncode == 0, "pngcheck refuses %s: %s" % (name, out.stdout + out.stderr))

    tags = run("exiftool", "-s3", "-Artist", "-DateTimeOriginal", os.path.join(work, "result.jpg"),
               text=True).stdout.splitlines()
    check(tags == [ARTIST, TAKEN], "EXIF of result.jpg: %r" % (tags,))

    outside, inside = region_masks(2, 2)
    changed = np.argwhere(np.any(result != sample, axis=-1) & outside)
    check(len(changed) == 0, "result.png differs from the photo outside the rectangle at %d pixels, "
          "first (y, x) %r" % (len(changed), changed[:5].tolist()))
    difference = float(np.mean(np.abs(result[inside] - sample[inside])))
    check(difference > 10, "result.png is hardly covered inside the rectangle: mean difference %.2f"
          % difference)
    check(np.array_equal(undone, sample), "after-undo.png differs from the photo at %d pixels"
          % int(np.count_nonzero(np.any(undone != sample, axis=-1))))
    check(np.array_equal(redone, result), "after-redo.png differs from result.png")

    # Our JPEG at quality 90 against libjpeg's own at the same quality, both of result.png.
    ours = djpeg(os.path.join(work, "result.jpg"), work)
    reference_ppm = os.path.join(work, "result-ref.ppm")
    Image.fromarray(result.astype(np.uint8), "RGB").save(reference_ppm)
    reference_jpg = os.path.join(work, "result-ref.jpg")
    with open(reference_jpg, "wb") as f:
        subprocess.run(["cjpeg", "-quality", "90", reference_ppm], check=True, stdout=f)
    theirs = djpeg(reference_jpg, work)
    ours_db, theirs_db = psnr(ours, result), psnr(theirs, result)
    print("result.jpg PSNR %.2f dB, cjpeg -quality 90 %.2f dB" % (ours_db, theirs_db))
    check(ours_db >= theirs_db - 0.5, "result.jpg reaches %.2f dB, cjpeg %.2f dB" % (ours_db, theirs_db))
    print("covered: mean difference %.1f inside the rectangle" % difference)


# --- the run -------------------------------------------------------------------------------

def main():
    executable, artefacts = sys.argv[1], sys.argv[2]
    os.makedirs(artefacts, exist_ok=True)
    work = tempfile.mkdtemp(prefix="palvorine-e2e-")
    env, settings, _ = editor_environment(work)
    process = None
    try:
        sample = os.path.join(work, "sample.jpg")
        make_sample(sample)

        process = start(executable, "sample.jpg", env, work)
        main_window = wait_title(process, "sample.jpg", WIDTH, HEIGHT)
        ox, oy = wait_marks(os.path.join(work, "start.png"))
        print("photo shown at (%d, %d), %.1f s" % (ox, oy, elapsed()))

        focus(main_window)
        xdo("key", "--clearmodifiers", "v")
        left, top, right, bottom = RECT
        drag(ox + left, oy + top, ox + right, oy + bottom)
        # The save covers the selection, so it waits for the rectangle's ants on the screen.
        wait_outline(os.path.join(work, "selected.png"), (ox + left, oy + top, ox + right, oy + bottom),
                     (ox + right, oy + bottom))
        shutil.copy(os.path.join(work, "start.png"), os.path.join(artefacts, "EndToEnd-start.png"))

        save_as(main_window, os.path.join(work, "result.png"))
        focus(main_window)
        xdo("key", "--clearmodifiers", "ctrl+z")
        time.sleep(0.5)
        save_as(main_window, os.path.join(work, "after-undo.png"))
        focus(main_window)
        xdo("key", "--clearmodifiers", "ctrl+y")
        time.sleep(0.5)
        save_as(main_window, os.path.join(work, "after-redo.png"))
        screenshot(os.path.join(artefacts, "EndToEnd-covered.png"))
        save_as(main_window, os.path.join(work, "result.jpg"))
        print("saved four files, %.1f s" % elapsed())

        code = close_and_wait(main_window, process, os.path.join(artefacts, "EndToEnd-close-again.png"))
        process = None
        check(code == 0, "the editor quit with %d" % code)
        with open(settings, encoding="utf-8", errors="replace") as f:
            check(re.search(r"^geometry=", f.read(), re.M) is not None, "no geometry in %s" % settings)

        for name in ("result.png", "result.jpg"):
            process = start(executable, name, env, work)
            wid = wait_title(process, name, WIDTH, HEIGHT)
            time.sleep(0.5)
            screenshot(os.path.join(artefacts, "EndToEnd-reopened-%s.png" % name.replace(".", "-")))
            code = close_and_wait(wid, process, os.path.join(artefacts, "EndToEnd-close-again.png"))
            process = None
            check(code == 0, "the editor quit with %d after opening %s" % (code, name))

        compare(work)
        total = elapsed()
        print("end to end in %.1f s" % total)
        check(total < TIME_LIMIT, "the run took %.1f s" % total)
    except Failure as failure:
        report_failure(failure, os.path.join(artefacts, "EndToEnd-failure.png"), work)
        return 1
    finally:
        if process is not None and process.poll() is None:
            process.kill()
            process.wait()
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
