#!/usr/bin/env python3
"""The program a user runs, played as a person plays it.

An X server of its own (Xvfb) with a small window manager, the test server playing the sample
world, and the client started from a program folder of its own the way ./run.sh starts it; then
only real X input (XTEST through xdotool) with a hand's timing: every key and button is held for
several frames. At each step the X screen is compared with a reference picture (tests/data/xplay,
compared at half size with a tolerance; KESTRAVA_UPDATE_PLAY=1 writes them), waiting until it
matches or the step's time runs out. At the end the client must have exited by itself with 0, and
the server's record must hold the packets the steps make.

  xplay.py --build BUILD_DIR [--source SOURCE_DIR] [--out DIR] [--slow FACTOR] [--soak SECONDS]
            [--elder-only] [--no-elder] [--no-statue] [--no-light-steps]

Exits 0 when the play passed, 1 when it failed, 77 when the build has no program to play or the
machine has no X server (the test is then skipped).
"""

import argparse
import array
import math
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import wave

WIDTH, HEIGHT = 1024, 768

# Where the sample layouts place what the steps click (the centre of each), on the 1024 x 768
# screen the client takes as its desktop-sized full screen.
ACCOUNT_FIELD = (512, 551)
PASSWORD_FIELD = (512, 581)
# The two fields' bars (x, y, width, height), where the caret of the one being typed into shows.
ACCOUNT_BAR = (372, 541, 280, 21)
PASSWORD_BAR = (372, 571, 280, 21)
# The creation's name field's bar.
NAME_BAR = (372, 354, 280, 21)
LOGIN_OK = (452, 618)
SERVER_OK = (512, 386)
MAKE_CHARACTER = (548, 688)
LIFE_JOB_1 = (412, 336)
FIRST_NAME_FIELD = (512, 365)
CREATE_MAKE = (452, 432)
# The OK button of the box that refuses a creation without a life job; the box stands over the
# creation page, the name field's bar under it.
CREATE_REFUSED_OK = (512, 420)
# The creation page's "looks" button, which shows the page of the parts; on that page the
# underwear's list and its first entry, the "next" button, and the view of the creation model (x,
# y, width, height) with its background colour and the choices beside it.
CREATE_LOOKS = (592, 336)
UNDERWEAR_LIST = (432, 300)
UNDERWEAR_FIRST = (370, 319)
PARTS_NEXT = (432, 461)
CREATION_VIEW = (582, 70, 150, 370)
CREATION_BACKGROUND = (0x4D, 0x52, 0x61)
# Where the character selection shows the chosen character's model, and the dark pixels of its
# head alone (the model with nothing worn): the underwear chosen at the creation adds its shirt.
SELECTED_MODEL = (440, 300, 150, 200)
# Below the selected model's upper body: its legs and shoes (the underwear's lower parts).
SELECTED_LEGS = (440, 460, 150, 110)
SELECTED_HEAD_ALONE = 900
# The legs' dark pixels there (about 2,500; none when the lower parts are missing).
SELECTED_LEGS_SHOWN = 1000
# The selection's character list and its buttons: the picture after the creation compares these
# (its sky's lights drift with the scene's clock, and the model stands checked by its size).
SELECTION_LIST = (700, 364, 300, 380)
SELECTION_BUTTONS = (352, 668, 320, 40)
PART_CHOICES = (282, 60, 300, 420)
FIRST_SLOT = (718, 416)
START_GAME = (392, 688)
SYSTEM_MENU_QUIT = (512, 394)
# The close button of the whisper window that an answer opens over the chat.
WHISPER_CLOSE = (243, 14)
# The whisper window (x, y, width, height), over the chat's history and line.
WHISPER_WINDOW = (0, 0, 258, 176)
# The first skill of the skill window (k), the potion's place in the bag (i) and the first two
# quick slots (the keys 1 and 2).
SKILL_WINDOW_FIRST = (324, 188)
BAG_POTION = (824, 192)
# Blank parts of the skill window and of the bag, where a drag from them is seen to hold its icon.
SKILL_WINDOW_BLANK = (430, 330)
BAG_BLANK = (730, 140)
QUICK_SLOT_1 = (260, 736)
QUICK_SLOT_2 = (296, 736)
# The potion's quick slot without its count (x, y, width, height): its cool-time gauge covers it.
QUICK_SLOT_1_GAUGE = (246, 722, 28, 20)
# Parts of the game screen (x, y, width, height): the chat history's lines (the typed line and the
# answer show there), the quick-slot bar, the inventory, the world map, the system menu and the
# message box that asks before quitting, and the target window.
CHAT_HISTORY = (0, 0, 390, 130)
CHAT_LINE = (0, 160, 400, 24)
# The chat line's blue bar inside it, where its caret and letters show.
CHAT_BAR = (2, 169, 388, 20)
QUICK_SLOTS = (194, 700, 636, 68)
INVENTORY = (600, 100, 334, 160)
WORLD_MAP = (186, 170, 650, 424)
SYSTEM_MENU = (416, 244, 192, 196)
QUIT_BOX = (366, 326, 292, 112)
TARGET_WINDOW = (300, 0, 232, 100)
# The talk window, where an NPC's words show.
TALK_WINDOW = (300, 100, 292, 268)
TALK_CLOSE = (578, 114)
SKILL_WINDOW = (300, 120, 240, 100)
# The target window's hit-point gauge (x, y, width, height), filled from the left in blue.
TARGET_HP_BAR = (360, 26, 120, 8)
# The world map's view of the area, where its yellow marker shows the player, and its heading
# arrow (x, y, width, height).
WORLD_MAP_VIEW = (186, 190, 512, 384)
WORLD_MAP_HEADING = (674, 170, 20, 20)
# What the program plays goes out through OpenAL's wave-file output, mono 16-bit at this rate; the
# sample interface click is a 1000 Hz tone dying away in 40 ms.
HEARD_RATE = 22050
# How far the sample character walks in a second, in world units.
WALK_SPEED = 18.0
UI_CLICK_PITCH = 1000.0
# The world below the chat and the target window and above the quick slots.
WORLD_VIEW = (0, 200, 1024, 490)
# Where the chosen object's brief (its name, level and kind) shows, right and bottom aligned over
# the view: a click there is the window's, not the world's.
OBJECT_BRIEF = (790, 560, 234, 120)
# Straight ahead of the player, over it: where a character it faces from close by stands.
ELDER_VIEW = (412, 250, 200, 200)
# Straight ahead of the player, below the horizon and above its head and names: where a character
# it faces from a few steps away stands. Lined up on a loaded machine, the way faced may pass him by
# 4.5 units (the steps aside allow no finer), at 60 units some 70 pixels aside on the screen, and
# the camera lags the facing: the band reaches 120 pixels to each side.
ELDER_LIT_VIEW = (392, 200, 240, 180)
# The sample statue south-west of the entry (the centre map's models stand about its centre, the
# entry), in the near layer; ahead of a player that faces it from about 500 away, the band of the
# screen below the horizon where its column shows (between the chat and the bag), and the width
# of the view about the column that is judged. The column shows about 70 pixels aside for each
# degree the player faces off it, and as far again aside where the camera lags the facing.
STATUE = (-1000.0, -900.0)
STATUE_BAND = (412, 120, 300, 100)
STATUE_VIEW_WIDTH = 120
# What the client says when the sample data lacks what the play asked of it (a picture, an
# animation, an effect, a sound, a skill's or a prop's record): the sample data is ours, and a
# person would see or hear the gap.
MISSING_CONTENT = ("UI Image load failed", "없는 애니", "no effect : effId", "사운드 스크립트를 확인 바람",
                   "has no animation for action", "no effectKeys", "mAssert(total)")
# The looting window's "take all" button, from the window's top left corner.
LOOT_TAKE_ALL = (65, 186)
# The village's herb (its prop type; the test world says where it stands), the herb gathering's
# button of the collect window that opens beside it, from the window's top left corner, and how far
# from a prop the player stands to gather it (the window opens nearer than 50).
HERB_PROP = 1001
COLLECT_GATHER = (70, 26)
GATHER_STAND = 30
# Where ahead of the player a prop it faces from that far shows on the screen, and the band the
# hand sweeps over for it (x, y, width, height).
PROP_AHEAD = (537, 340)
PROP_BAND = (465, 295, 150, 115)
# The item-making window (F7, on the life job line): its tree's potions group, the group's brewing
# and, when it shows, the brewing's row, where a panel's grey (172, 172, 183) stands while the
# group is shut and the row's board is orange (232, 200, 120) once chosen; the choose and the make
# buttons.
ITEM_MAKE = (200, 100, 410, 360)
ITEM_MAKE_POTIONS = (216, 156)
ITEM_MAKE_BREWING = (265, 171)
ITEM_MAKE_BREWING_ROW = (285, 166, 24, 8)
ITEM_MAKE_CHOOSE = (250, 347)
ITEM_MAKE_MAKE = (410, 437)


# The elder's quest: the talk window's first answer (the elder's offer, and later the quest ready
# to report) and its confirm button (the smith's talk has nothing to choose), the quest tracker at
# the right, the report window's first reward to choose and its completion button.
TALK_FIRST_ANSWER = (340, 178)
TALK_CONFIRM = (443, 348)
QUEST_TRACKER = (760, 200, 150, 68)
REPORT_FIRST_CHOICE = (362, 311)
REPORT_COMPLETE = (348, 347)

class PlayFailed(Exception):
    pass


STARTED = time.monotonic()
# Each step that ended (its line in the log begins with "step "): its name, when it began (the end
# of the step before it) and how long it took, in seconds since the play started.
STEP_TIMES = []


def log(text):
    """A line of the play's log, after the seconds since the play started. A step's line also says
    when the step began and how long it took."""
    now = time.monotonic() - STARTED
    if text.startswith("step "):
        name = text[5:].split(" ", 1)[0].rstrip(":")
        began = STEP_TIMES[-1][1] + STEP_TIMES[-1][2] if STEP_TIMES else 0.0
        STEP_TIMES.append((name, began, now - began))
        text += " [from %.1f, %.1f s]" % (began, now - began)
    print("xplay: %6.1f %s" % (now, text), flush=True)


def log_times(screen):
    """The steps' lengths, the longest first, and the time the screen's pictures took: a reader of
    a slow or failed run sees where its time went."""
    now = time.monotonic() - STARTED
    if STEP_TIMES:
        began = STEP_TIMES[-1][1] + STEP_TIMES[-1][2]
        rows = sorted(STEP_TIMES + [("(after the last step)", began, now - began)], key=lambda s: -s[2])
        log("the steps' times (s, the longest first):\n%s" %
            "\n".join("  %7.1f  from %6.1f  %s" % (length, began, name) for name, began, length in rows))
    if screen:
        log("the screen grabbed %d times in %.1f s, pictures compared in %.1f s" %
            (screen.grabs, screen.grab_seconds, screen.compare_seconds))


class Display:
    """Xvfb on a free display number, repeating no key, with openbox when it is installed."""

    def __init__(self, workdir):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "%dx%dx24" % (WIDTH, HEIGHT), "-nolisten", "tcp",
             "-r"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=open(os.path.join(workdir, "xvfb.log"), "w"))
        os.close(write_fd)
        number = b""
        deadline = time.time() + 30
        while not number.endswith(b"\n") and time.time() < deadline:
            chunk = os.read(read_fd, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_fd)
        if not number.strip():
            raise PlayFailed("Xvfb did not start (see xvfb.log)")
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)
        self.env.pop("SDL_VIDEODRIVER", None)
        self.wm = None
        if shutil.which("openbox"):
            self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            time.sleep(0.5)

    def close(self):
        for p in (self.wm, self.xvfb):
            if p and p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()


class Screen:
    """Pictures of the X screen and their comparison with the references."""

    def __init__(self, display, references, out, update):
        self.display = display
        self.references = references
        self.out = out
        self.update = update
        self.previous = None
        self.stable = 0
        # How often the screen was grabbed and how long the grabs and the comparisons took.
        self.grabs = 0
        self.grab_seconds = 0.0
        self.compare_seconds = 0.0
        # The pictures' pixels read so far, at half size (by path: a reference is read once) and
        # at full size (the last grab's), so that a grab is read once however many regions of it
        # are looked at.
        self.halves = {}
        self.wholes = {}

    def grab(self, path):
        """The X screen into a picture. A grab can fail now and then on a busy machine (the X
        server slow to answer, the picture not written): it is taken again, and only a screen that
        cannot be grabbed for a while fails the play, with what the grabber said."""
        said = ""
        began = time.monotonic()
        self.halves.pop(path, None)
        self.wholes = {}
        for attempt in range(6):
            # The fastest of PNG's compressions: the default one took most of a grab's time (0.3 s
            # of the 0.35 s of a grab alone, more on a busy machine) for a picture a third smaller.
            result = subprocess.run(["import", "-display", self.display.name, "-window", "root", "-quality", "11", path],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="replace")
            if result.returncode == 0 and os.path.exists(path) and os.path.getsize(path) > 0:
                self.grabs += 1
                self.grab_seconds += time.monotonic() - began
                return
            said = result.stderr.strip()
            time.sleep(0.5 * (attempt + 1))
        raise PlayFailed("the screen could not be grabbed into %s: %s" % (path, said or "no picture written"))

    @staticmethod
    def cut(data, width, height, region):
        """The part (x, y, width, height) of a picture's RGB bytes, the picture of the given size;
        a part reaching past its edges is cut off there."""
        left, top = max(0, region[0]), max(0, region[1])
        right, bottom = min(width, region[0] + region[2]), min(height, region[1] + region[3])
        if right <= left or bottom <= top:
            return b""
        return b"".join(data[3 * (y * width + left):3 * (y * width + right)] for y in range(top, bottom))

    def pixels(self, path, crop=None):
        """The picture at half the screen's size as RGB bytes; with a crop (x, y, w, h in screen
        pixels), that part of it."""
        data = self.halves.get(path)
        if data is None:
            data = subprocess.run(["convert", path, "-resize", "%dx%d!" % (WIDTH // 2, HEIGHT // 2), "-depth", "8",
                                   "rgb:-"], check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
            self.halves[path] = data
        if not crop:
            return data
        return self.cut(data, WIDTH // 2, HEIGHT // 2, (crop[0] // 2, crop[1] // 2, crop[2] // 2, crop[3] // 2))

    def whole(self, path, region):
        """A region (x, y, width, height) of a picture at full size, as RGB bytes."""
        data = self.wholes.get(path)
        if data is None:
            data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL).stdout
            self.wholes[path] = data
        return self.cut(data, WIDTH, HEIGHT, region)

    @staticmethod
    def difference(a, b, threshold):
        """The share of pixels one of whose channels differs by more than the threshold."""
        if len(a) != len(b):
            return 1.0
        differing = 0
        for i in range(0, len(a), 3):
            if (abs(a[i] - b[i]) > threshold or abs(a[i + 1] - b[i + 1]) > threshold
                    or abs(a[i + 2] - b[i + 2]) > threshold):
                differing += 1
        return differing / (len(a) // 3)

    def matches(self, name, share, threshold=40, regions=None, settle=True):
        """Grabs the screen and compares it with the reference; the picture is kept in out. The
        world's steps compare only the interface's parts that show the step (regions): where a
        person walked and turned in real time is never the same twice."""
        shot = os.path.join(self.out, name + ".png")
        self.grab(shot)
        began = time.monotonic()
        try:
            return self.compare(shot, name, share, threshold, regions, settle)
        finally:
            self.compare_seconds += time.monotonic() - began

    def compare(self, shot, name, share, threshold, regions, settle):
        reference = os.path.join(self.references, name + ".png")
        if self.update == "1" or name in self.update.split(","):
            # A new reference is the screen once it has settled: two grabs in a row alike.
            now = self.pixels(shot)
            if self.previous is not None and self.difference(now, self.previous, 12) < 0.01:
                self.stable += 1
            else:
                self.stable = 0
            self.previous = now
            if settle and self.stable < 4:
                time.sleep(0.3)
                return False, 1.0
            self.previous = None
            self.stable = 0
            os.makedirs(self.references, exist_ok=True)
            subprocess.run(["convert", shot, "-resize", "%dx%d!" % (WIDTH // 2, HEIGHT // 2), reference], check=True)
            self.halves.pop(reference, None)
            return True, 0.0
        if not os.path.exists(reference):
            return False, 1.0
        if not regions:
            d = self.difference(self.pixels(shot), self.pixels(reference), threshold)
            return d <= share, d
        d = 0.0
        for region in regions:
            d = max(d, self.difference(self.pixels(shot, crop=region), self.pixels(reference, crop=region), threshold))
        return d <= share, d

    def bar_length(self, bar):
        """How many pixels of a gauge's middle row are filled with the sample gauge's blue."""
        shot = os.path.join(self.out, "probe.png")
        self.grab(shot)
        row = self.whole(shot, (bar[0], bar[1] + bar[3] // 2, bar[2], 1))
        return sum(1 for i in range(0, len(row), 3) if row[i] < 0x80 and row[i + 2] > 0xA0)

    def crop(self, region, keep=None):
        """The screen's pixels in a region (x, y, width, height) at full size, as RGB bytes; the
        picture is kept under the given name."""
        shot = os.path.join(self.out, (keep or "probe") + ".png")
        self.grab(shot)
        return self.whole(shot, region)

    def find(self, region, wanted, keep=None):
        """The pixels of a region that a test picks ((r, g, b) -> bool): their count and centre, in
        screen pixels (None without any)."""
        data = self.crop(region, keep)
        xs = ys = n = 0
        for i in range(0, len(data), 3):
            if wanted(data[i], data[i + 1], data[i + 2]):
                k = i // 3
                xs += k % region[2]
                ys += k // region[2]
                n += 1
        if n == 0:
            return 0, None
        return n, (region[0] + xs // n, region[1] + ys // n)

    def find_blob(self, region, wanted, keep=None, cell=8, avoid=()):
        """The largest patch of the pixels a test picks in a region: its pixel count and middle
        (screen pixels), or (0, None). The region is cut into cells of `cell` pixels; cells that
        hold a few picked pixels and touch one another, across a gap of a cell at most, make a
        patch, so that a second thing of the same colour elsewhere does not pull the middle off.
        Pixels in the `avoid` regions (screen pixels: windows over the view) are not picked."""
        data = self.crop(region, keep)
        width = region[2]
        # Per cell: the picked pixels' count and the sums of their x and y.
        counts = {}
        for i in range(0, len(data), 3):
            if wanted(data[i], data[i + 1], data[i + 2]):
                k = i // 3
                x, y = k % width, k // width
                if any(a[0] <= region[0] + x < a[0] + a[2] and a[1] <= region[1] + y < a[1] + a[3] for a in avoid):
                    continue
                at = (x // cell, y // cell)
                found = counts.get(at)
                if found:
                    found[0] += 1
                    found[1] += x
                    found[2] += y
                else:
                    counts[at] = [1, x, y]
        cells = {at for at, c in counts.items() if c[0] >= 3}
        best, most = [], 0
        seen = set()
        for start in cells:
            if start in seen:
                continue
            patch, todo = [], [start]
            seen.add(start)
            while todo:
                cx, cy = todo.pop()
                patch.append((cx, cy))
                for dx in range(-2, 3):
                    for dy in range(-2, 3):
                        near = (cx + dx, cy + dy)
                        if near in cells and near not in seen:
                            seen.add(near)
                            todo.append(near)
            n = sum(counts[c][0] for c in patch)
            if n > most:
                best, most = patch, n
        if not best:
            return 0, None
        xs = sum(counts[c][1] for c in best)
        ys = sum(counts[c][2] for c in best)
        return most, (region[0] + xs // most, region[1] + ys // most)

    def new_window(self, before, wanted, region, least=40):
        """The top left corner of a window that opened since the picture `before` (the crop of a
        region): the first row and column holding at least `least` pixels of its panel (picked by
        `wanted`) that were not there before."""
        after = self.crop(region)
        rows = [0] * region[3]
        columns = [0] * region[2]
        for i in range(0, len(after), 3):
            if wanted(after[i], after[i + 1], after[i + 2]) and not wanted(before[i], before[i + 1], before[i + 2]):
                k = i // 3
                rows[k // region[2]] += 1
                columns[k % region[2]] += 1
        top = next((y for y, n in enumerate(rows) if n >= least), None)
        left = next((x for x, n in enumerate(columns) if n >= least), None)
        if top is None or left is None:
            return None
        return region[0] + left, region[1] + top

    def dominated_by(self, colour, share, tolerance=24):
        """Whether at least the share of the screen's pixels has about this colour."""
        shot = os.path.join(self.out, "probe.png")
        self.grab(shot)
        data = self.pixels(shot)
        near = 0
        for i in range(0, len(data), 3):
            if (abs(data[i] - colour[0]) <= tolerance and abs(data[i + 1] - colour[1]) <= tolerance
                    and abs(data[i + 2] - colour[2]) <= tolerance):
                near += 1
        return near / (len(data) // 3) >= share


class Hand:
    """Real X input with a person's timing: presses last several frames."""

    def __init__(self, display, slow):
        self.env = display.env
        # Held for frames, but never as long as an X server's key repeat delay (660 ms): a key
        # held that long types itself again (a second Enter closes the chat line it opened). The
        # play's X server repeats no key (-r): on a loaded machine the release can come a second
        # late, and the name typed became "Xplayeeeeeer". A frame can outlast a quarter second,
        # and a key pressed and let go between two of the program's reads of the keys is not seen:
        # held near the limit.
        self.hold = 0.45
        # A button has no repeat: a click is held longer, so that a loaded program's frame, which
        # reads the buttons once, does not begin after the press and end after the release.
        self.click_hold = 0.45
        self.gap = 0.15 * slow

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + list(args), env=self.env, check=True)

    def click(self, at, button=1, hold=None):
        """A press and release of a button (1 the left, 3 the right) at a point; held for the
        hand's usual time unless told."""
        self.xdotool("mousemove", str(at[0]), str(at[1]))
        time.sleep(self.gap)
        self.xdotool("mousedown", str(button))
        time.sleep(self.click_hold if hold is None else hold)
        self.xdotool("mouseup", str(button))
        time.sleep(self.gap)

    def key(self, name, held=None):
        self.xdotool("keydown", name)
        time.sleep(held if held is not None else self.hold)
        self.xdotool("keyup", name)
        time.sleep(self.gap)

    def chord(self, modifier, name):
        self.xdotool("keydown", modifier)
        time.sleep(self.gap)
        self.key(name)
        self.xdotool("keyup", modifier)
        time.sleep(self.gap)

    def type(self, text):
        names = {" ": "space", "/": "slash"}
        for letter in text:
            self.key(names.get(letter, letter), held=0.08)


def sound_output(workdir, env):
    """The program's sound played through OpenAL's wave-file output instead of a sound card: the
    file grows as a loudspeaker would play, in real time."""
    heard = os.path.join(workdir, "heard.wav")
    conf = os.path.join(workdir, "alsoft.conf")
    with open(conf, "w") as f:
        f.write("[general]\nchannels = mono\nsample-type = int16\nfrequency = %d\n[wave]\nfile = %s\n"
                % (HEARD_RATE, heard))
    env["ALSOFT_DRIVERS"] = "wave"
    env["ALSOFT_CONF"] = conf
    return Heard(heard)


class Heard:
    """The sound output's file, read while the program writes it (mono 16-bit samples after the
    header; the header's sizes are written only at the end)."""

    def __init__(self, path):
        self.path = path
        self.start = None

    def data_start(self):
        if self.start is None:
            with open(self.path, "rb") as f:
                head = f.read(256)
            at = head.find(b"data")
            if head[:4] != b"RIFF" or at < 0:
                return None
            self.start = at + 8
        return self.start

    def frames(self):
        """How many samples the output has written so far."""
        try:
            start = self.data_start()
            return 0 if start is None else max(0, (os.path.getsize(self.path) - start) // 2)
        except OSError:
            return 0

    def samples(self, first, count):
        with open(self.path, "rb") as f:
            f.seek(self.data_start() + 2 * first)
            data = f.read(2 * count)
        values = array.array("h")
        values.frombytes(data[:len(data) // 2 * 2])
        if sys.byteorder != "little":
            values.byteswap()
        return [v / 32768.0 for v in values]

    @staticmethod
    def level(samples, pitch, rate=HEARD_RATE, window=441, hop=220):
        """The loudest amplitude of the pitch over windows of 20 ms (Hann-weighted, so that the
        music's low tones do not leak into it)."""
        loudest = 0.0
        coefficient = 2.0 * math.cos(2.0 * math.pi * pitch / rate)
        hann = [0.5 - 0.5 * math.cos(2.0 * math.pi * i / (window - 1)) for i in range(window)]
        for first in range(0, max(0, len(samples) - window) + 1, hop):
            s1 = s2 = 0.0
            for i in range(window):
                s1, s2 = samples[first + i] * hann[i] + coefficient * s1 - s2, s1
            power = s1 * s1 + s2 * s2 - coefficient * s1 * s2
            loudest = max(loudest, 4.0 * math.sqrt(max(power, 0.0)) / window)
        return loudest


def read_received(path):
    """The server's record of what it received: (id, size, hex) a line."""
    packets = []
    try:
        with open(path) as f:
            for line in f:
                fields = line.split()
                if len(fields) >= 3:
                    packets.append((int(fields[0]), int(fields[1]), fields[2]))
    except FileNotFoundError:
        pass
    return packets


def make_program_folder(build, folder, port):
    """The program with the sample data beside it, a server list of the one loopback server."""
    program = os.path.join(build, "src", "kestrava")
    data = os.path.join(build, "src", "data")
    os.makedirs(os.path.join(folder, "data", "xmls"))
    try:
        os.link(program, os.path.join(folder, "kestrava"))
    except OSError:
        shutil.copy2(program, os.path.join(folder, "kestrava"))
    for entry in os.listdir(data):
        if entry == "xmls":
            for table in os.listdir(os.path.join(data, "xmls")):
                if table != "ServerList.xml":
                    os.symlink(os.path.join(data, "xmls", table), os.path.join(folder, "data", "xmls", table))
            continue
        os.symlink(os.path.join(data, entry), os.path.join(folder, "data", entry))
    with open(os.path.join(folder, "data", "xmls", "ServerList.xml"), "w") as f:
        f.write('<?xml version="1.0" encoding="euc-kr" ?>\n<ServerList>\n'
                '    <server name="Sample world" ip="127.0.0.1" port="%d" state="" />\n</ServerList>\n' % port)


def start_server(build, source, workdir, received):
    server = os.path.join(build, "tools", "testserver", "kestrava_testserver")
    log_path = os.path.join(workdir, "testserver.log")
    process = subprocess.Popen(
        [server, "--port", "0", "--world", "--characters", "0", "--monsters", "1", "--monster-ring", "150",
         "--monster-hp", "300",
         "--time-of-day", "16:30",
         "--scenario", os.path.join(source, "tools", "testserver", "scenarios", "play.txt"),
         "--record-received", received],
        stdout=open(log_path, "w"), stderr=subprocess.STDOUT)
    deadline = time.time() + 30
    while time.time() < deadline:
        with open(log_path) as f:
            for line in f:
                if "listening on 127.0.0.1:" in line:
                    return process, int(line.rsplit(":", 1)[1]), log_path
        if process.poll() is not None:
            break
        time.sleep(0.1)
    raise PlayFailed("the test server did not start: " + open(log_path).read())


class Play:
    def __init__(self, args, workdir):
        self.args = args
        self.workdir = workdir
        self.out = args.out
        self.slow = args.slow
        self.display = Display(workdir)
        # KESTRAVA_UPDATE_PLAY=1 writes every reference anew; steps' names (a comma between them)
        # write those alone.
        self.screen = Screen(self.display, os.path.join(args.source, "tests", "data", "xplay"), self.out,
                             os.environ.get("KESTRAVA_UPDATE_PLAY", ""))
        self.hand = Hand(self.display, self.slow)
        # What the turns have taught (aim_at): how far "d" turns the player in a second, the
        # turns of the last presses, and the longest gap between a turn's reports.
        self.turn_rate = None
        self.recent_turns = []
        self.tap = 0.1
        # The same for the steps aside: how long a press of one frame is, how far the last went.
        self.step_tap = 0.1
        self.recent_steps = []
        # How many pixels of the open chat line's bar are not its blue while it is empty.
        self.chat_empty = 40
        # Whether the elder is the chosen target (since the talk to him).
        self.elder_chosen = False
        # How far a step aside carries the player in a second (learned as go_to learns the walk's).
        self.strafe_rate = WALK_SPEED
        self.report_gap = 0.4
        self.received = os.path.join(workdir, "received.txt")
        self.server, port, self.server_log = start_server(args.build, args.source, workdir, self.received)
        self.folder = os.path.join(workdir, "program")
        make_program_folder(args.build, self.folder, port)
        self.client_log = os.path.join(self.out, "client.log")
        env = dict(self.display.env, XDG_CONFIG_HOME=os.path.join(workdir, "config"))
        env.pop("KESTRAVA_HEADLESS", None)
        # The C allocator's large pages, as ./run.sh asks for them.
        if "glibc.malloc.hugetlb=" not in env.get("GLIBC_TUNABLES", ""):
            env["GLIBC_TUNABLES"] = (env.get("GLIBC_TUNABLES", "") + ":glibc.malloc.hugetlb=1").lstrip(":")
        self.heard = sound_output(workdir, env)
        # A sanitized program: leaks inside the system's libraries are suppressed as for the tests.
        suppressions = os.path.join(args.source, "tests", "lsan.supp")
        if "suppressions=" not in env.get("LSAN_OPTIONS", ""):
            env["LSAN_OPTIONS"] = (env.get("LSAN_OPTIONS", "") + ":suppressions=" + suppressions).lstrip(":")
        self.client = subprocess.Popen([os.path.join(self.folder, "kestrava"), "-x"], cwd=self.folder, env=env,
                                       stdout=open(self.client_log, "w"), stderr=subprocess.STDOUT)

    def close(self):
        if self.client.poll() is None:
            self.client.kill()
            self.client.wait()
        if self.server.poll() is None:
            self.server.terminate()
            self.server.wait()
        self.display.close()

    def alive(self):
        if self.client.poll() is not None:
            raise PlayFailed("the client ended with %d before the play did (its output: %s)" %
                             (self.client.returncode, self.client_log))

    def wait_for(self, what, condition, seconds):
        deadline = time.time() + seconds * self.slow
        while time.time() < deadline:
            self.alive()
            if condition():
                return
            time.sleep(0.2)
        raise PlayFailed("%s: not within %d s" % (what, seconds * self.slow))

    def client_says(self, what):
        """Whether the client has printed a line with these words."""
        with open(self.client_log, errors="replace") as f:
            return any(what in line for line in f)

    def received_ids(self):
        return [p[0] for p in read_received(self.received)]

    def server_says(self, what):
        """Whether the test world has logged a line with these words."""
        return self.server_line(what) != ""

    def server_line(self, what):
        """The test world's first line with these words, without its head."""
        with open(self.server_log) as f:
            for line in f:
                if line.startswith("testserver: world: ") and what in line:
                    return line[len("testserver: world: "):].strip()
        return ""

    def wait_received(self, what, packet_id, seconds=60):
        self.wait_for("%s (packet %d at the server)" % (what, packet_id), lambda: packet_id in self.received_ids(),
                      seconds)

    def showing(self, name, share, regions):
        """Whether the screen shows a step's reference now (never while references are written)."""
        if self.screen.update == "1" or name in self.screen.update.split(","):
            return False
        return self.screen.matches(name, share, regions=regions, settle=False)[0]

    def step(self, name, share=0.02, seconds=60, regions=None, settle=True):
        """Waits until the screen matches the step's reference. A step whose screen keeps changing
        (settle False) writes its new reference at once, not once the screen has settled."""
        last = [1.0]

        def matched():
            ok, d = self.screen.matches(name, share, regions=regions, settle=settle)
            last[0] = d
            return ok

        try:
            self.wait_for("step " + name, matched, seconds)
        except PlayFailed:
            raise PlayFailed("step %s: the screen differs from its reference in %.1f %% of its pixels (at most %.1f "
                             "%%); the picture is %s" % (name, 100 * last[0], 100 * share,
                                                          os.path.join(self.out, name + ".png")))
        log("step %s (%.2f %% of the pixels differ)" % (name, 100 * last[0]))

    def click_until_received(self, at, packet_id, what, tries=3, seconds=60):
        """Clicks a button that sends a packet, and clicks it again while the server has not heard
        it anew for a good while (a loaded program's frame can miss a click); a packet the server
        heard before the first click (another use of the same request) does not count."""
        before = self.received_ids().count(packet_id)
        for attempt in range(tries):
            # The program reads the buttons once a frame: a click that no frame saw held is held
            # longer the next time.
            self.hand.click(at, hold=self.hand.click_hold * (1 + attempt))
            last = attempt == tries - 1
            try:
                self.wait_for("%s (packet %d at the server)" % (what, packet_id),
                              lambda: self.received_ids().count(packet_id) > before, seconds if last else 10)
                return
            except PlayFailed:
                if last:
                    raise
                log("%s: not heard yet, clicked again" % what)

    def press_until_sent(self, key, ids, what, tries=6, before_each=None):
        """Presses a key, and again while the server has not heard what it does: out of reach, or
        in a frame that lasted longer than the press, a press does nothing."""
        sent = lambda: any(i in self.received_ids() for i in ids)
        for attempt in range(tries):
            if before_each:
                before_each()
            self.hand.key(key)
            last = attempt == tries - 1
            try:
                self.wait_for("%s (%s at the server)" % (what, ", ".join(str(i) for i in ids)), sent,
                              10 if last else 2)
                return
            except PlayFailed:
                if last:
                    raise
                log("%s: not yet, pressed again" % what)

    def press_slash_until_used(self):
        def alive():
            if self.server_says(" dies"):
                raise PlayFailed("the monster died before the slash from its quick slot was used")
        self.press_until_sent("2", (753, 754, 755), "the slash used from its quick slot", before_each=alive)

    def press_until(self, name, press, share, regions, tries=3, seconds=20, first=True):
        """Presses, and as a person does when nothing happened, presses again, until the screen
        shows the step. On a loaded machine a frame can last longer than a press, so a key that
        opens a window can go unseen. With first False the press has been made already: the
        screen is looked at before pressing again."""
        for attempt in range(tries):
            if first or attempt:
                press()
            last = attempt == tries - 1
            try:
                self.step(name, share=share, regions=regions, seconds=60 if last else seconds)
                return
            except PlayFailed:
                if last:
                    raise
                log("step %s: nothing shown yet, pressed again" % name)

    def videos_played(self):
        """The videos the client has played, as its output tells at the end of each: (file name,
        frames shown, how it ended), in order."""
        played = []
        with open(self.client_log, errors="replace") as f:
            for line in f:
                found = re.match(r"video (\S+): (\d+) frames shown, (.+)$", line.strip())
                if found:
                    played.append((found.group(1), int(found.group(2)), found.group(3)))
        return played

    def skip_video(self, name, what, last):
        """Waits for a video (the sample clips are dark blue with a light bar), keeps its picture
        and skips it with a key. The step's videos (the last one's file name begins with last) end
        by themselves after a few seconds, and a loaded machine's grabs can come seconds apart: when
        the client says it has played them all, every one of them with frames shown, before a grab
        showed one, that is what the step saw."""
        before = len(self.videos_played())

        seen = [False]

        def shown_or_ended():
            # The client's output is read before the grab: a video that ends while it is taken was
            # looked for on the screen.
            ended = any(video.startswith(last) for video, _, _ in self.videos_played()[before:])
            seen[0] = self.screen.dominated_by((0x20, 0x20, 0x60), 0.3)
            return seen[0] or ended
        self.wait_for(what, shown_or_ended, 90)
        if seen[0]:
            log("step " + name)
            shutil.copy(os.path.join(self.out, "probe.png"), os.path.join(self.out, name + ".png"))
            self.hand.key("Escape")
            # The key skips the video that reads it; one that ended first leaves it to the screen
            # after the videos (in the zone it opens the system menu). The client's output says
            # which: whether a video of the step was skipped once the last one has ended.
            self.wait_for("%s: the last video's end" % what,
                          lambda: any(video.startswith(last) for video, _, _ in self.videos_played()[before:]), 90)
            played = self.videos_played()[before:]
            if any(how == "skipped" for _, _, how in played):
                return False
            log("step %s: the Escape came after the videos had ended (%s)" %
                (name, ", ".join("%s %d frames" % (video, frames) for video, frames, _ in played)))
            return True
        played = self.videos_played()[before:]
        if any(frames == 0 or how != "played to its end" for _, frames, how in played):
            raise PlayFailed("%s: the client played %s" % (what, played))
        log("step %s: the videos ended by themselves before a grab showed one (the client's output: %s)" %
            (name, ", ".join("%s %d frames" % (video, frames) for video, frames, _ in played)))
        return False

    def stops(self):
        """Where the player stopped walking, as the server heard it (153: x, y at bytes 2 and 6;
        the facing at bytes 14 and 18), in order."""
        found = []
        for packet_id, _, data in read_received(self.received):
            if packet_id != 153:
                continue
            try:
                raw = bytes.fromhex(data)
            except ValueError:  # the line being written
                continue
            if len(raw) >= 22:
                found.append(struct.unpack_from("<ff", raw, 2) + struct.unpack_from("<ff", raw, 14))
        return found

    def facing(self):
        """The way the player faces as the server last heard it: a stop (153) carries it at bytes
        14 and 18, a turn's report (154) at bytes 2 and 6; with how many reports there were."""
        last, count = None, 0
        for packet_id, _, data in read_received(self.received):
            if packet_id not in (153, 154):
                continue
            try:
                raw = bytes.fromhex(data)
            except ValueError:  # the line being written
                continue
            at = 14 if packet_id == 153 else 2
            if len(raw) >= at + 8:
                last = struct.unpack_from("<ff", raw, at)
                count += 1
        return last, count

    def placed(self, what):
        """Where the test world says it placed something ("the elder", "the prop 1001"): (x, y)."""
        head = "testserver: world: %s stands at " % what
        with open(self.server_log) as f:
            for line in f:
                if line.startswith(head):
                    return tuple(float(v) for v in line[len(head):].split())
        raise PlayFailed("the test world did not say where %s stands" % what)

    def elder_stands(self):
        """Where the test world placed the elder (x, y)."""
        return self.placed("the elder")

    def error_to(self, target):
        """How far the player's facing (as the server last heard it) is from the way to a target,
        in radians (positive: the target is to its left), and how far the target is."""
        here = self.stops()[-1]
        facing = self.facing()[0]
        error = math.atan2(target[1] - here[1], target[0] - here[0]) - math.atan2(facing[1], facing[0])
        return math.atan2(math.sin(error), math.cos(error)), math.hypot(target[0] - here[0], target[1] - here[1])

    def turn_heard(self, reports):
        """Waits until the server has heard the end of a turn: while the player turns, the program
        reports the facing every 0.2 s of its clock, and the last report follows the turn's end
        within that time. On a loaded machine the clock advances at most 0.1 s a frame, so that
        time is two frames or more: the facing counts once no report has come for a while longer
        than the gaps seen between a turn's reports. False when no report came at all."""
        deadline = time.time() + max(1.0 * self.slow, 3 * self.report_gap)
        count = self.facing()[1]
        while count <= reports:
            if time.time() > deadline:
                return False
            time.sleep(0.05)
            count = self.facing()[1]
        last = time.time()
        while time.time() - last < max(0.6 * self.slow, 2.5 * self.report_gap):
            time.sleep(0.05)
            now = self.facing()[1]
            if now > count:
                self.report_gap = min(3.0, max(self.report_gap, time.time() - last))
                count, last = now, time.time()
        return True

    def aim_at(self, target, tolerance=math.radians(6)):
        """Turns, as a person does, a little at a time until the player faces the target: the
        turn's report to the server tells how far it went, and the next press is timed from how
        far the presses before it turned. The program turns the player by its rate times the
        frame's step, and the step is at most 0.1 s: on a loaded machine every frame that reads
        the key turns it by the same 0.2 radians, and no press turns it by less than a frame's
        turn. The aim is then as fine as half the smallest turn seen; it goes on while it gets
        closer, and gives up only when many presses in a row brought it no nearer."""
        best = math.inf
        since_better = 0
        while True:
            self.alive()
            error, _ = self.error_to(target)
            smallest = min(self.recent_turns) if self.recent_turns else None
            reach = max(tolerance, 0.55 * smallest) if smallest else tolerance
            if abs(error) < reach:
                return error
            if abs(error) < best - 0.005:
                best, since_better = abs(error), 0
            else:
                since_better += 1
                if since_better >= 8:
                    raise PlayFailed("the player could not be turned towards (%.0f, %.0f): %.3f rad off at best, "
                                     "%.3f at the last" % (target + (best, error)))
            if self.turn_rate is None:
                held, key = 0.2, "d"
            else:
                key = "d" if error / self.turn_rate > 0 else "a"
                # Within a frame's turn or two a tap, about a frame long: the program reads the
                # keys once a frame, so that a tap that one frame reads turns the player by the
                # least it can.
                if smallest and abs(error) < 1.5 * smallest:
                    held = self.tap
                else:
                    held = min(1.2, max(self.tap, abs(error / self.turn_rate)))
            have, reports = self.facing()
            self.hand.key(key, held=held)
            # Without a report the press fell between two frames' reads of the keys (the program
            # reports every change of the facing): the player did not turn.
            heard = self.turn_heard(reports)
            now = self.facing()[0]
            turned = math.atan2(now[1], now[0]) - math.atan2(have[1], have[0])
            turned = math.atan2(math.sin(turned), math.cos(turned))
            log("aim at (%.0f, %.0f): %.3f rad off, %s held %.2f s, turned %.3f" % (target + (error, key, held, turned)))
            if held <= self.tap:
                # A tap that no frame read is made longer; one that two read, shorter.
                if not heard or abs(turned) < 0.01:
                    self.tap = min(0.6 * self.slow, 1.5 * self.tap)
                elif smallest and abs(turned) > 1.5 * smallest:
                    self.tap = max(0.03, 0.75 * self.tap)
            if abs(turned) > 0.01:
                # How far "d" turns the player in a second (its sign: which way), from the
                # presses of more than a tap; the smallest turn a press made.
                sample = turned / held if key == "d" else -turned / held
                if held > self.tap or self.turn_rate is None:
                    self.turn_rate = sample if self.turn_rate is None else 0.5 * (self.turn_rate + sample)
                # The last few: a machine that got busier turns by more a frame.
                self.recent_turns = (self.recent_turns + [abs(turned)])[-6:]

    def go_to(self, place, within):
        """Walks to a place leg by leg, aiming again before each leg as a person does. How far a
        press carries the player is learned from the legs walked: on a loaded machine a short
        press carries it further than its time at the walking speed (the frames that read the key
        come late), and legs timed by the speed alone overshoot the place back and forth."""
        rate = WALK_SPEED
        # On while the legs bring the player nearer; given up after four in a row that did not.
        best = math.inf
        since_better = 0
        for _ in range(30):
            here = self.stops()[-1]
            distance = math.hypot(place[0] - here[0], place[1] - here[1])
            if distance < within:
                return
            if distance < best - 0.5:
                best, since_better = distance, 0
            else:
                since_better += 1
                if since_better >= 4:
                    break
            self.aim_at(place)
            here = self.stops()[-1]
            distance = math.hypot(place[0] - here[0], place[1] - here[1])
            if distance < within:
                return
            held = min(2.5, max(0.1, (distance - within / 2) / rate))
            end = None
            for again in range(3):
                try:
                    end = self.walk("the walk towards (%.0f, %.0f)%s" % (place + (", pressed again" if again else "",)),
                                    held, seconds=10 if again == 2 else 5)
                    break
                except PlayFailed:
                    # A press shorter than a loaded machine's frame can be missed whole by the
                    # program's poll of the keys: a person presses again, longer.
                    if again == 2:
                        raise
                    held = max(2 * held, 0.3)
            moved = math.hypot(end[0] - here[0], end[1] - here[1])
            if moved > 1:
                rate = moved / held
        raise PlayFailed("the player did not reach (%.0f, %.0f): %.1f from it at best" % (place + (best,)))

    def go_to_elder_corner(self):
        """Walks to the elder's corner nearest to the player and turns to face him."""
        elder = self.elder_stands()
        if not self.stops():
            self.walk("a first walk", 0.3, again=2)
        # The elder faces south; the player comes at him from the diagonal nearest to where it is,
        # so that turning to it he turns by 45 degrees.
        # The corner is 17 from his middle, within reach of a talk however near to it the walk ends:
        # a right click talks from where the player stands only within his model's radius and 19
        # (3.75 + 19 = 22.75 for the sample villager); from farther it walks the player to him, and
        # the arrival talks only with the auto-loot option on, which a new player's options leave
        # off.
        self.go_to_corner(elder)
        return elder

    def go_to_corner(self, place):
        """Walks to the corner of a villager's place nearest to the player (12 from his middle on
        each axis) and turns to face him."""
        here = self.stops()[-1]
        side = (math.copysign(1.0, here[0] - place[0]), math.copysign(1.0, here[1] - place[1]))
        self.go_to((place[0] + 12 * side[0], place[1] + 12 * side[1]), 4)
        self.aim_at(place)

    # The sample elder's box reaches this far from his middle on each side (x and y alike), and
    # the player's capsule this far from the player's middle.
    ELDER_HALF = 3.0
    CAPSULE_RADIUS = 2.0

    def elder_box_gap(self, elder, at):
        """How far the player's middle is from the elder's box (0 inside it): touching, it is the
        capsule's radius."""
        dx = max(0.0, abs(at[0] - elder[0]) - self.ELDER_HALF)
        dy = max(0.0, abs(at[1] - elder[1]) - self.ELDER_HALF)
        return math.hypot(dx, dy)

    def step_aside(self, off, what):
        """One step to the side ("q" left for a positive `off`, "e" right), held for about the time
        that carries the player `off` units; how far it carried it, or None when no frame read the
        press. What the steps teach (the shortest, the rate) is kept for the next."""
        before = self.stops()[-1]
        # At least about a frame long.
        held = max(self.step_tap, abs(off) / self.strafe_rate)
        try:
            end = self.walk(what, held, key="q" if off > 0 else "e", seconds=4)
        except PlayFailed:
            # No frame read the press: a person presses again, longer.
            self.step_tap = min(0.6 * self.slow, 1.5 * self.step_tap)
            log("the step aside: no stop heard, stepped again")
            return None
        moved = math.hypot(end[0] - before[0], end[1] - before[1])
        if moved > 0.2:
            # A short step that carried the player far was read by more than one frame.
            if held <= self.step_tap and self.recent_steps and moved > 1.5 * min(self.recent_steps):
                self.step_tap = max(0.03, 0.75 * self.step_tap)
            self.recent_steps = (self.recent_steps + [moved])[-6:]
        if moved > 0.5 and held > 0.1:
            self.strafe_rate = 0.5 * (self.strafe_rate + moved / held)
        return moved

    def square_up_to(self, elder):
        """Faces north, square to the elder's front (he faces south), and steps aside until the
        way faced meets his front near its middle. A walk at a slant slides along the face it
        meets (the part of its speed along the face carries on) and, past the box's edge, round
        it: what must be small is the slant, which a turn makes as fine as a frame's turn lets,
        not the distance of the way faced from his middle, which a walk from in front of him
        turns into a slant. Where the way faced meets his front (x), in units from his middle."""
        front = elder[1] - self.ELDER_HALF - self.CAPSULE_RADIUS
        best = math.inf
        since_better = 0
        crossing = math.inf
        for _ in range(24):
            self.alive()
            here = self.stops()[-1]
            self.face((here[0], here[1] + 1000.0), tolerance=math.radians(3))
            here = self.stops()[-1]
            facing = self.facing()[0]
            if facing[1] < 0.9:
                continue
            crossing = here[0] + (front - here[1]) * facing[0] / facing[1] - elder[0]
            # Within a unit of his middle, or within what a step aside lets (a loaded program's
            # step carries the player 4.5 units or more): the face is 3 to either side.
            allowed = 1.0
            if self.recent_steps:
                allowed = min(2.4, max(allowed, 0.55 * min(self.recent_steps)))
            if abs(crossing) < allowed:
                return crossing
            if abs(crossing) < best - 0.1:
                best, since_better = abs(crossing), 0
            else:
                since_better += 1
                if since_better >= 6:
                    break
            # Facing north, a step to the left goes west (smaller x).
            self.step_aside(crossing, "a step aside, the way faced meeting the elder's front %.1f to the %s of his "
                            "middle" % (abs(crossing), "east" if crossing > 0 else "west"))
        raise PlayFailed("the player could not be squared up to the elder: the way it faces meets his front %.1f "
                         "from his middle (%.1f at best)" % (crossing, best))

    def elder_blocks_the_way(self):
        """The player walks straight at the elder's front and does not pass through him: it stops
        at his face (the stops the server hears). His model's box is 6 units across and as deep,
        the player's capsule 2 in radius: a body meeting a box at a slant slides along its face as
        it should, and, past its edge, round it; so the walk starts in front of him, square to his
        front (facing north as he faces south), and its way meets his front near its middle."""
        elder = self.elder_stands()
        if not self.stops():
            self.walk("a first walk", 0.3, again=2)
        # A walk that met his face at a slant slid along it (as the movement rules have it) and
        # shows nothing of whether he blocks: a person steps back and walks at him again. A walk
        # that ends in or behind his box fails at once.
        tries = 5
        where = "no walk at him"
        for attempt in range(tries):
            # From 12 in front a frame's turn (0.1 rad off at the most once the turns have been
            # learned) moves the meeting place about a unit; the walk there comes to his front
            # from any side. A start that went astray is taken from where the player stands.
            back = 12 if attempt % 2 == 0 else 20
            try:
                self.go_to((elder[0], elder[1] - back), 4)
            except PlayFailed as failed:
                log("step 12_elder_blocks: %s: squared up from where the player stands" % failed)
            here = self.stops()[-1]
            if here[1] > elder[1] - 8 or abs(here[0] - elder[0]) > 10:
                log("step 12_elder_blocks: the start (%.1f, %.1f) is not in front of him: walked there again" %
                    here[:2])
                continue
            try:
                crossing = self.square_up_to(elder)
            except PlayFailed as failed:
                if attempt == tries - 1:
                    raise
                log("step 12_elder_blocks: %s: walked back and squared up again" % failed)
                continue
            start = self.stops()[-1]
            # To his face, and a press of two units' walk more: a loaded program reads a press for
            # longer than it lasts, so the press against him is kept short (a long one at the
            # slant that is left slides the player along his face). The walk stops short of
            # touching his box by what a frame's step would carry the player into it (6 to 9
            # from his middle in the runs seen). A press that a loaded program read for only part
            # of its time stops the player short as well: so he blocks the way when a press
            # within 10 of his middle, in front of him, carries the player no nearer.
            blocked = False
            for leg in range(6):
                here = self.stops()[-1]
                left = max(0.0, self.elder_box_gap(elder, here) - self.CAPSULE_RADIUS)
                end = self.walk("the walk into the elder" + (", on" if leg else ""), (left + 2) / WALK_SPEED,
                                again=2)
                gap = self.elder_box_gap(elder, end)
                middle = math.hypot(end[0] - elder[0], end[1] - elder[1])
                self.screen.grab(os.path.join(self.out, "12_elder_blocks.png"))
                where = ("the player walked from (%.1f, %.1f), its way meeting his front %.1f from his middle, to "
                         "(%.1f, %.1f), %.1f from his box (its capsule's radius %.0f)" %
                         (start[0] - elder[0], start[1] - elder[1], crossing, end[0] - elder[0], end[1] - elder[1],
                          gap, self.CAPSULE_RADIUS))
                # In his box (more than a unit deeper than touching it), or behind him in the
                # column his box fills: through him.
                if gap < self.CAPSULE_RADIUS - 1.0 or (end[1] > elder[1] + self.ELDER_HALF and
                                                       abs(end[0] - elder[0]) < self.ELDER_HALF):
                    raise PlayFailed("step 12_elder_blocks: %s (places from his middle): into or through him" % where)
                before_him = (end[1] < elder[1] - self.ELDER_HALF and
                              abs(end[0] - elder[0]) < self.ELDER_HALF + self.CAPSULE_RADIUS)
                if not before_him:
                    break
                started_near = math.hypot(here[0] - elder[0], here[1] - elder[1]) <= 10
                if started_near and middle <= 10 and end[1] - here[1] < 1.0:
                    blocked = True
                    break
                log("step 12_elder_blocks: %s: %.1f from his middle, walked on" % (where, middle))
            if blocked:
                log("step 12_elder_blocks: %s (places from his middle): a press %.1f from his middle carried the "
                    "player %.1f nearer: stopped at his face" % (where, middle, end[1] - here[1]))
                return
            log("step 12_elder_blocks: %s (places from his middle): %s, walked at him again" %
                (where, "still coming nearer" if before_him else "slid round him"))
        raise PlayFailed("step 12_elder_blocks: %s (places from his middle): never stopped at his face" % where)

    @staticmethod
    def elder_pixel(r, g, b):
        """The sample elder on the screen: white in the map's light (the ground's yellow has far
        less blue, the sky far less red, the windows' panels are grey)."""
        return r >= 240 and g >= 235 and b >= 200

    @staticmethod
    def elder_body_pixel(r, g, b):
        """His body below the sky, for its width: white on his lit faces, a plain grey on a face in
        the map's shade (about half as bright), a little pink while he is the chosen target (the
        ground's yellow has far less blue, its dark squares are tinted purple, the target ring
        has far less green)."""
        return (r >= 150 and g >= 150 and b >= 150) or (r >= 100 and max(r, g, b) - min(r, g, b) <= 10)

    def elder_figure(self, keep):
        """The elder's figure straight ahead of the player, who faces him (the monster is white
        too, and stands elsewhere): its pixel count, the middle of his body, and its width (the
        columns holding a good part of it), or (0, None, 0) when he is not in view. The names
        over his head and the player's are thin lines of white, and another character far off
        can show at the view's edge: the point to click is the middle of his body's columns, half
        way down the body's pixels in them."""
        data = self.screen.crop(ELDER_VIEW, keep)
        width = ELDER_VIEW[2]
        # His width is read below the talk window, which covers the top of the view while he
        # talks (its light panels are not his): the same rows before, during and after the talk.
        below = TALK_WINDOW[1] + TALK_WINDOW[3] - ELDER_VIEW[1]
        columns = [0] * width
        rows = [[] for _ in range(width)]
        n = 0
        for i in range(0, len(data), 3):
            k = i // 3
            if self.elder_body_pixel(data[i], data[i + 1], data[i + 2]):
                rows[k % width].append(k // width)
                if k // width >= below:
                    columns[k % width] += 1
            if self.elder_pixel(data[i], data[i + 1], data[i + 2]):
                n += 1
        if n < 60:
            return 0, None, 0
        tallest = max(columns) or 1
        body = [x for x in range(width) if columns[x] >= tallest / 3]
        if not body:
            return 0, None, 0
        ys = sorted(y for x in body for y in rows[x])
        middle = (ELDER_VIEW[0] + sum(body) // len(body), ELDER_VIEW[1] + ys[len(ys) // 2])
        return n, middle, len(body)

    def elder_turns_to_talk(self):
        """Standing at the elder's corner, a right click on him talks to him (351 at the server): the
        talk window shows his words, and he turns to face the player. His foot is square and he
        faced south, the player came at him along a diagonal: before, he showed the camera a
        corner, turned he shows it a face, and his figure on the screen narrows (by the square
        root of two for a view straight along the diagonal, by a tenth at least from where the
        player stands)."""
        def in_view():
            # The hand away from the world, so that it hides nothing of him.
            self.hand.xdotool("mousemove", "512", "690")
            self.go_to_elder_corner()
            before = [(0, None, 0)]
            self.wait_for("the elder in view", lambda: before.__setitem__(0, self.elder_figure("12_elder_before"))
                          or before[0][0] > 0, 10)
            log("the elder in view at %s, %d pixels wide" % (before[0][1], before[0][2]))
            return before[0]
        tries = 3
        for attempt in range(tries):
            n, at, wide = in_view()
            stops = len(self.stops())
            # As for the corpse: the hand rests on him before it clicks.
            self.hand.xdotool("mousemove", str(at[0]), str(at[1]))
            time.sleep(1.0 * self.slow)
            # A left click only chooses him; the right one talks to him. The program reads the
            # buttons once a frame, and a press that no frame read did nothing: a person whose
            # click did nothing presses longer.
            self.hand.click(at, button=3, hold=self.hand.click_hold * (1 + attempt))
            last = attempt == tries - 1
            try:
                self.wait_received("the elder clicked to talk to him", 351, 10 if last else 3)
                self.elder_chosen = True
                break
            except PlayFailed:
                if last:
                    raise
                # A click that missed him (the camera turned in the frame of the press) walks the
                # player to the ground behind him: where it stops, it goes back to his corner.
                log("the elder clicked to talk to him: not yet, clicked again from his corner")
                try:
                    self.wait_for("the walk the missed click started", lambda: len(self.stops()) > stops, 10)
                except PlayFailed:
                    pass
        # The hand leaves him, so that his figure is not hidden under the cursor.
        self.hand.xdotool("mousemove", "512", "690")
        self.step("12_elder_talk", share=0.06, regions=[TALK_WINDOW])
        after = [(0, None, 0)]

        def turned():
            after[0] = self.elder_figure("12_elder_turned")
            return after[0][0] > 0 and after[0][2] <= 0.9 * wide
        try:
            # His turn takes the program's time, which a loaded machine's long frames slow (its
            # clock advances at most 0.1 s a frame).
            self.wait_for("the elder turned to the player", turned, 20)
        except PlayFailed:
            raise PlayFailed("step 12_elder_turned: the elder's figure was %d pixels wide before the talk and is %d "
                             "after it (%s)" % (wide, after[0][2], os.path.join(self.out, "12_elder_turned.png")))
        log("step 12_elder_turned: talked to, the elder turned to the player: his figure from %d to %d pixels wide" %
            (wide, after[0][2]))
        # The talk window's close button ends the talk (354): the server's end of it turns him back
        # the way he faced.
        self.click_until_received(TALK_CLOSE, 354, "the talk closed")
        # The monster wanders near him and, passing behind him, widens his figure: he is back when
        # his figure is as wide as before the talk, or wider again than turned by the tenth it
        # narrowed at least.
        back = min(0.9 * wide, 1.1 * after[0][2])
        self.wait_for("the elder turned back", lambda: self.elder_figure("12_elder_back")[2] >= back, 20)
        log("step 12_elder_back: the talk over, the elder faces south again")

    def chat_line(self):
        """What the chat's input line shows: how many pixels of its red caret (there while the line
        is open; it blinks, half a second of each second) and of anything else on its blue bar
        (letters, a link)."""
        data = self.screen.crop(CHAT_BAR)
        caret = letters = 0
        for i in range(0, len(data), 3):
            r, g, b = data[i], data[i + 1], data[i + 2]
            if r > 150 and g < 90 and b < 90:
                caret += 1
            elif not (r < 70 and g < 70 and 80 < b < 130):
                letters += 1
        return caret, letters

    def caret_shown(self, seconds, caret=None):
        """Whether the chat line's caret (or the one that caret() counts the pixels of) shows within
        a while: looked for again and again, at uneven times, since it blinks once a second and a
        loaded machine's grabs take about as long."""
        caret = caret or (lambda: self.chat_line()[0])
        deadline = time.time() + seconds * self.slow
        k = 0
        while time.time() < deadline:
            self.alive()
            if caret() >= 6:
                return True
            k += 1
            time.sleep(0.1 + 0.15 * (k % 3))
        return False

    def field_shows(self, bar):
        """What a text field of the login or the creation shows on its bar (the bar's navy,
        51 51 102): how many pixels of the red caret and how many of letters (darker or lighter
        than the bar)."""
        data = self.screen.crop(bar)
        caret = letters = 0
        for i in range(0, len(data), 3):
            r, g, b = data[i], data[i + 1], data[i + 2]
            if r > 150 and g < 90 and b < 90:
                caret += 1
            elif abs(r - 51) > 20 or abs(g - 51) > 20 or abs(b - 102) > 20:
                letters += 1
        return caret, letters

    def click_field(self, at, bar, what, tries=4):
        """Clicks a text field of the login window and looks for its red caret on the field's bar
        before typing: a click that a loaded frame missed leaves the caret in the other field, and
        the letters would go there (the password once went after the account's name). Clicked
        again, held longer, while no caret shows."""
        for attempt in range(tries):
            self.hand.click(at, hold=self.hand.click_hold * (1 + attempt))
            if self.caret_shown(6, lambda: self.field_shows(bar)[0]):
                return
            log("%s: no caret in the field, clicked again" % what)
        raise PlayFailed("%s: no caret in the field after %d clicks" % (what, tries))

    def open_chat(self, what):
        """Enter opens the chat's input line: a person looks for its caret before typing, and
        presses Enter again when none shows (a loaded frame can miss a press; letters typed into
        the world would be keys that open windows and walk)."""
        for attempt in range(4):
            self.hand.key("Return")
            if self.caret_shown(6):
                # What the open, empty line shows besides its blue (its edges): letters are more.
                self.chat_empty = self.chat_line()[1]
                return
            log("%s: the chat line shows no caret, Enter pressed again" % what)
        raise PlayFailed("%s: the chat line did not open after four presses of Enter" % what)

    def send_chat(self, what, sent, seconds=10):
        """Enter sends the typed line: once the server has heard it (sent() true) it is done; while
        it has not and the line is still open with its letters, the Enter was missed and is
        pressed again. A line that closed without the server hearing it fails."""
        for attempt in range(4):
            self.hand.key("Return")
            last = attempt == 3
            try:
                self.wait_for(what, sent, seconds if last else 4)
                return
            except PlayFailed:
                if last:
                    raise
            caret, letters = self.chat_line()
            if not (letters > self.chat_empty + 20 and (caret > 0 or self.caret_shown(2))):
                self.wait_for(what, sent, seconds)
                return
            log("%s: the line is still open with its letters, Enter pressed again" % what)

    def say(self, text, what, sent):
        """Opens the chat line, types a line and sends it, looking at the line as a person does."""
        self.open_chat(what)
        self.hand.type(text)
        self.wait_for("%s: the letters in the chat line" % what, lambda: self.chat_line()[1] > self.chat_empty + 20, 10)
        self.send_chat(what, sent)

    def walk(self, what, held, key="w", seconds=10, again=0):
        """Walks forward (or with another key: "q" to the left, "e" to the right) for a while and
        waits until the server has heard the stop; the place stopped at (x, y, facing x, facing
        y). With `again`, a press after which the server heard nothing move at all (no frame
        read the key) is pressed that many times more, longer, as a person does when the
        character stood still."""
        count = len(self.stops())
        for attempt in range(again + 1):
            heard = len([p for p in self.received_ids() if p in (151, 153)])
            self.hand.key(key, held=held)
            if attempt == again:
                break
            try:
                self.wait_for(what + " (a move at the server)", lambda: len(
                    [p for p in self.received_ids() if p in (151, 153)]) > heard, 3)
                break
            except PlayFailed:
                log("%s: the player did not move, pressed again" % what)
                held = max(0.3, 1.5 * held)
        # A loaded program can stop and walk on within one press (a frame that missed the key):
        # the server then hears a stop in the middle of the walk, and a move after it. The walk's
        # place is its last stop, the one no move (151) follows.
        def stopped():
            ids = [p for p in self.received_ids() if p in (151, 153)]
            return len(self.stops()) > count and ids[-1] == 153
        self.wait_for(what + " (a stop at the server)", stopped, seconds)
        return self.stops()[-1]

    def click_heard(self):
        """A click in the interface is heard: pressing on the potion in the bag plays the sample
        click (1000 Hz) on the sound output, where a moment before nothing of that pitch was."""
        # The output is written as it plays, a little late on a loaded machine: the bag's own
        # opening click is let pass before the quiet moment, and the click is looked for in the
        # three seconds after the press.
        time.sleep(1.5 * self.slow)
        for _ in range(3):
            quiet_from = self.heard.frames()
            time.sleep(1.0)
            clicked_at = self.heard.frames()
            if clicked_at <= quiet_from:
                # A full disk stops the output's file too: say so, it is no fault of the program.
                free = shutil.disk_usage(os.path.dirname(self.heard.path)).free
                raise PlayFailed("step 10_click_heard: the sound output does not grow (%s; %d MB free on its disk)" %
                                 (self.heard.path, free // (1 << 20)))
            for attempt in range(3):
                if self.pick_up(BAG_POTION, BAG_BLANK, 1.0 + 2.0 * attempt):
                    self.carry_to(BAG_BLANK, QUICK_SLOT_1)
                    break
            else:
                raise PlayFailed("step 10_click_heard: the potion in the bag not picked up in three drags")
            until = clicked_at + 3 * HEARD_RATE
            self.wait_for("the sound output written past the click", lambda: self.heard.frames() >= until, 10)
            quiet = Heard.level(self.heard.samples(quiet_from, clicked_at - quiet_from), UI_CLICK_PITCH)
            around = self.heard.samples(clicked_at, until - clicked_at)
            click = Heard.level(around, UI_CLICK_PITCH)
            with wave.open(os.path.join(self.out, "10_click_heard.wav"), "wb") as kept:
                kept.setnchannels(1)
                kept.setsampwidth(2)
                kept.setframerate(HEARD_RATE)
                kept.writeframes(array.array("h", (int(max(-1.0, min(1.0, v)) * 32767) for v in around)).tobytes())
            if click >= 0.01 and click >= 4 * quiet:
                log("step 10_click_heard: the click is heard (its pitch at %.3f of full scale after the press, %.4f "
                    "before)" % (click, quiet))
                return
            # A press can go unheard now and then: a person clicks again.
            log("step 10_click_heard: nothing heard after the press at %.1f s of the output (%.4f, %.4f before): "
                "pressed again" % (clicked_at / HEARD_RATE, click, quiet))
        raise PlayFailed("step 10_click_heard: no click heard on the sound output after three presses")

    def map_marker(self, keep):
        """The middle of the world map's yellow marker of the player (screen pixels), or None. The
        map is translucent: the world shows through it, paler, and at its edges."""
        view = self.screen.crop(WORLD_MAP_VIEW, keep=keep)
        xs = ys = n = 0
        for i in range(0, len(view), 3):
            x, y = (i // 3) % WORLD_MAP_VIEW[2], (i // 3) // WORLD_MAP_VIEW[2]
            if (view[i] > 235 and view[i + 1] > 200 and view[i + 2] < 100 and 4 <= x < WORLD_MAP_VIEW[2] - 4
                    and 4 <= y < WORLD_MAP_VIEW[3] - 4):
                xs += x
                ys += y
                n += 1
        return (WORLD_MAP_VIEW[0] + xs / n, WORLD_MAP_VIEW[1] + ys / n) if n >= 4 else None

    def map_follows_the_player(self):
        """With the world map open the player walks and turns: the map's marker moves the way the
        server saw the player walk, and the map's heading arrow turns."""
        start = self.walk("a first walk", 0.5, again=2)
        # Facing east, where the village's ground is open: a long walk to the south-west has ended
        # in the entry's hollow, where the walk's stop went unheard.
        self.face((start[0] + 1000.0, start[1]))
        start = self.stops()[-1]
        time.sleep(0.5)
        self.wait_for("the player's marker on the world map", lambda: self.map_marker("11_map_marker_before"), 10)
        before = self.map_marker("11_map_marker_before")
        heading = self.screen.crop(WORLD_MAP_HEADING, keep="11_map_heading_before")
        # A pixel of the map is 30 units of the world across and 40 down.
        end = self.walk("the walk with the map open", 5.0, again=2)
        # A press that a loaded program read for part of its time carries the player less far
        # than the marker needs to move clearly: a person walks on. One of the world's walkers can
        # stand in the way (a wolf halted the player after 9 units twice in a run): the second
        # time on, the person turns aside first.
        for attempt in range(2):
            if math.hypot(end[0] - start[0], end[1] - start[1]) >= 50:
                break
            log("the walk with the map open went %.0f: walked on" % math.hypot(end[0] - start[0], end[1] - start[1]))
            if attempt:
                self.face((end[0] + 700.0, end[1] + 700.0))
            end = self.walk("the walk with the map open, on", 5.0, again=2)
        time.sleep(0.5)
        after = self.map_marker("11_map_marker_after")
        walked = (end[0] - start[0], end[1] - start[1])
        if after is None:
            raise PlayFailed("step 11_map_marker: the player's marker left the world map")
        moved = (after[0] - before[0], after[1] - before[1])
        # The sample village's map shows its 3 x 3 maps (15360 units each way) on the view; the
        # map's y axis points down, the world's up. The marker stands on whole pixels: before and
        # after the walk each is rounded, so each way its move can be a pixel off what the walk
        # gives (a walk of 0.1 pixel down moved it one pixel down in a loaded run).
        expected = (walked[0] * WORLD_MAP_VIEW[2] / 15360.0, -walked[1] * WORLD_MAP_VIEW[3] / 15360.0)
        length = math.hypot(*moved)
        if (math.hypot(*walked) < 50 or length < 1 or abs(moved[0] - expected[0]) > 1.25 or
                abs(moved[1] - expected[1]) > 1.25):
            raise PlayFailed("step 11_map_marker: the player walked (%.0f, %.0f) and its marker moved (%.1f, %.1f) "
                             "pixels, not (%.1f, %.1f)" % (walked + moved + expected))
        log("step 11_map_marker: the player walked (%.0f, %.0f), its marker on the map moved (%.1f, %.1f) pixels "
            "the same way" % (walked + moved))
        reports = self.facing()[1]
        self.hand.key("d", held=1.0)
        self.wait_for("the turn's report (154 at the server)", lambda: self.facing()[1] > reports, 5)
        turned = [0.0]

        def heading_turned():
            turned[0] = Screen.difference(self.screen.crop(WORLD_MAP_HEADING, keep="11_map_heading_after"), heading, 40)
            return turned[0] > 0.05
        self.wait_for("the heading arrow on the world map turned", heading_turned, 10)
        log("step 11_map_heading: the map's heading arrow turned with the player (%.0f %% of its pixels)" %
            (100 * turned[0]))
        # Closed while it still shows: a press that a loaded frame missed left the map over the
        # middle of the view, and the elder's steps found nothing of him there.
        self.close_window("m", WORLD_MAP_VIEW, "the world map")

    @staticmethod
    def panel_pixel(r, g, b):
        """The windows' light grey panel (the ground is yellow or purple, the sky pink)."""
        return 150 < r < 210 and abs(r - g) < 8 and 0 <= b - r < 24

    def toggle_until(self, key, wanted, what, tries=3):
        """Presses a key that opens or closes a window until the screen shows what is wanted, and
        again while it does not: on a loaded machine a press released before the next frame read
        the keys is not seen, and the screen shows a press's effect seconds late. What is wanted
        must still show a moment later (a late frame's answer to a second press undoes it)."""
        self.act_until(lambda attempt: self.hand.key(key), wanted, what, tries, "pressed", "presses")

    def click_until(self, at, wanted, what, tries=3):
        """Clicks a control until the screen shows what is wanted, and again while it does not, as
        toggle_until presses a key (a tree's group that a late frame opened is not shut again); a
        click that no frame saw held is held longer the next time."""
        self.act_until(lambda attempt: self.hand.click(at, hold=self.hand.click_hold * (1 + attempt)), wanted, what,
                       tries, "clicked", "clicks")

    def act_until(self, act, wanted, what, tries, done, acts):
        """The loop of toggle_until and click_until: act (given the attempt's number), wait up to six
        seconds for what is wanted and a second more, and act again while it does not show."""
        for attempt in range(tries):
            self.alive()
            act(attempt)
            deadline = time.time() + 6 * self.slow
            while time.time() < deadline and not wanted():
                time.sleep(0.2)
            time.sleep(1.0 * self.slow)
            if wanted():
                return
            log("%s: not yet, %s again" % (what, done))
        raise PlayFailed("%s: not after %d %s" % (what, tries, acts))

    def open_bag(self):
        """Opens the bag (i): its panel is half of its part of the screen, a tenth with the bag
        closed, where the window beside it reaches in."""
        area = INVENTORY[2] * INVENTORY[3]
        self.toggle_until("i", lambda: self.screen.find(INVENTORY, self.panel_pixel)[0] > 0.3 * area, "the bag open")

    def close_window(self, key, region, what):
        """Closes a window with its key: its part of the screen no longer looks as it did open."""
        shown = self.screen.crop(region)
        self.toggle_until(key, lambda: Screen.difference(self.screen.crop(region), shown, 40) > 0.2, what + " closed")

    def click_until_closed(self, at, region, what, tries=3):
        """Closes a window with a click on its close button: its part of the screen no longer
        looks as it did open. A click that no frame saw held is held longer the next time, and
        the button is clicked again only while the window still shows."""
        shown = self.screen.crop(region)

        def closed():
            return Screen.difference(self.screen.crop(region), shown, 40) > 0.2

        for attempt in range(tries):
            self.alive()
            self.hand.click(at, hold=self.hand.click_hold * (1 + attempt))
            deadline = time.time() + 6 * self.slow
            while time.time() < deadline and not closed():
                time.sleep(0.2)
            if closed():
                return
            log("%s: still open, clicked its close button again" % what)
        raise PlayFailed("%s: still open after %d clicks on its close button" % (what, tries))

    def pick_up(self, start, via, slower=1.0):
        """Presses on an icon of a window and carries it to a blank part of the same window (via),
        going on only once the dragged icon follows the hand there: a press that a loaded frame
        read only after the hand had left the window was a press on the ground, and the rest of
        the way down turned the camera to look at the ground from above for the rest of the play
        (the elder was then not found). A press read late inside the window picks up nothing: it
        is let go there, and this says False."""
        box = (via[0] - 40, via[1] - 40, 80, 80)
        self.hand.xdotool("mousemove", str(start[0]), str(start[1]))
        time.sleep(self.hand.gap * slower)
        blank = self.screen.crop(box)
        self.hand.xdotool("mousedown", "1")
        time.sleep(self.hand.hold * slower)
        for k in range(1, 7):
            self.hand.xdotool("mousemove", str(start[0] + (via[0] - start[0]) * k // 6),
                              str(start[1] + (via[1] - start[1]) * k // 6))
            time.sleep(0.05 * slower)
        try:
            self.wait_for("the dragged icon under the hand",
                          lambda: Screen.difference(self.screen.crop(box), blank, 40) > 0.08, 5)
            return True
        except PlayFailed:
            self.hand.xdotool("mouseup", "1")
            time.sleep(self.hand.gap)
            log("the drag from %s: no icon followed the hand, let go in the window" % (start,))
            return False

    def carry_to(self, via, slot, slower=1.0):
        """Carries a picked-up icon from via onto a slot in steps, as a hand does, and lets go."""
        for k in range(1, 13):
            self.hand.xdotool("mousemove", str(via[0] + (slot[0] - via[0]) * k // 12),
                              str(via[1] + (slot[1] - via[1]) * k // 12))
            time.sleep(0.05 * slower)
        time.sleep(self.hand.hold * slower)
        self.hand.xdotool("mouseup", "1")
        time.sleep(self.hand.gap)

    def drag_until_shown(self, start, via, slot, tries=3):
        """Drags onto a quick slot (by way of a blank part of the window it starts in, pick_up)
        and, as a person does when the slot stayed empty (on a loaded machine a drag can outrun
        the frames that follow it), drags again, more slowly."""
        region = (slot[0] - 12, slot[1] - 10, 24, 20)
        empty = self.screen.crop(region)
        for attempt in range(tries):
            slower = 1.0 + 2.0 * attempt
            if not self.pick_up(start, via, slower):
                continue
            self.carry_to(via, slot, slower)
            time.sleep(0.3 * self.slow)
            if Screen.difference(self.screen.crop(region), empty, 40) > 0.3:
                return
            log("the drag onto the quick slot at %s left it empty: dragged again" % (slot,))
        raise PlayFailed("the quick slot at %s stayed empty after %d drags" % (slot, tries))

    def change_looks(self):
        """The page of the parts shows the creation model, its head alone as nothing is worn yet;
        the first underwear chosen from its list with real clicks dresses it: the model in its view
        grows by the garment. "Next" leads through the page's three parts back to the name."""
        self.press_until("04_parts", lambda: self.hand.click(CREATE_LOOKS), share=0.03, regions=[PART_CHOICES])
        shown = [0]

        def model():
            shown[0] = self.screen.find(CREATION_VIEW, lambda r, g, b: abs(r - CREATION_BACKGROUND[0]) + abs(
                g - CREATION_BACKGROUND[1]) + abs(b - CREATION_BACKGROUND[2]) > 40)[0]
            return shown[0]
        # The view drawn with its background and the head in it: before its first frame the
        # whole view differs from the background (a loaded run measured all its 55,500 pixels
        # as the model, and no garment could double that).
        area = CREATION_VIEW[2] * CREATION_VIEW[3]
        self.wait_for("the creation model in its view", lambda: 300 < model() < area // 4, 20)
        bare = shown[0]
        self.hand.click(UNDERWEAR_LIST)
        time.sleep(0.3 * self.slow)
        self.screen.grab(os.path.join(self.out, "04_parts_list.png"))
        self.hand.click(UNDERWEAR_FIRST)
        self.wait_for("the model dressed (%d pixels of it at first)" % bare, lambda: model() > 2 * bare, 10)
        shutil.copy(os.path.join(self.out, "probe.png"), os.path.join(self.out, "04_parts_changed.png"))
        log("step 04_parts_changed: the model in its view from %d to %d pixels" % (bare, shown[0]))
        for _ in range(3):
            self.hand.click(PARTS_NEXT)
            time.sleep(0.5 * self.slow)
        # A "next" that a loaded frame missed leaves a page of the parts showing: a person clicks
        # it again until the name's page is back.
        self.press_until("04_create", lambda: self.hand.click(PARTS_NEXT), share=0.02, regions=None, tries=4,
                         first=False)

    def dressed_as_chosen(self):
        """The new character stands in the selection in the underwear chosen on the creation
        pages, which the server keeps with it: more of the model shows than its head, and the
        underwear's lower parts give it legs down to its shoes."""
        shown = [0, 0]

        def model():
            dark = lambda r, g, b: r + g + b < 200
            shown[0] = self.screen.find(SELECTED_MODEL, dark)[0]
            shown[1] = self.screen.find(SELECTED_LEGS, dark)[0]
            return shown[0] > 2 * SELECTED_HEAD_ALONE and shown[1] > SELECTED_LEGS_SHOWN
        self.wait_for("the new character dressed in the selection, legs and all", model, 20)
        log("step 06_dressed: the selected model shows %d pixels (its head alone about %d), %d of its legs" %
            (shown[0], SELECTED_HEAD_ALONE, shown[1]))

    def name_the_character(self):
        """Chooses the first life job and types the name; when the page does not show both after a
        while (a loaded frame can miss a click, and then the letters go nowhere), a person clicks
        the job and the field again, clears what the field holds and types the name anew."""
        tries = 3
        for attempt in range(tries):
            self.hand.click(LIFE_JOB_1)
            # The field's caret before the letters, and the letters on its bar after them (the
            # page's picture hardly differs without them: once no letter reached the field, the
            # step matched, and the creation was refused without a name).
            self.click_field(FIRST_NAME_FIELD, NAME_BAR, "the name")
            if attempt:
                self.hand.key("End", held=0.08)
                for _ in range(12):
                    self.hand.key("BackSpace", held=0.08)
            self.hand.type("Xplayer")
            last = attempt == tries - 1
            try:
                self.wait_for("the name on its field", lambda: self.field_shows(NAME_BAR)[1] > 60, 10)
                self.step("05_name", seconds=60 if last else 20)
                return
            except PlayFailed:
                if last:
                    raise
                log("step 05_name: the job or the name not shown yet, chosen and typed again")

    def creation_refused(self):
        """Whether a message box stands over the creation page: the name field's navy bar is
        hidden under it."""
        return self.field_shows(NAME_BAR)[1] > NAME_BAR[2] * NAME_BAR[3] // 2

    def create_character(self, tries=3):
        """Clicks the creation's button until the server hears the creation. The page shows no
        sign of the life job chosen, so a click on the job that a loaded frame missed goes
        unseen until the creation: the program refuses it then with a box instead of sending it
        (once the server heard nothing after three clicks on the button). A person closes the
        box, chooses the job again and clicks again; a click on the button that no frame read
        is held longer the next time."""
        for attempt in range(tries):
            hold = self.hand.click_hold * (1 + attempt)
            if attempt:
                if self.creation_refused():
                    log("the creation: refused with a box, closed and the life job chosen again")
                    self.click_until_closed(CREATE_REFUSED_OK, NAME_BAR, "the creation's refusal")
                self.hand.click(LIFE_JOB_1, hold=hold)
            self.hand.click(CREATE_MAKE, hold=hold)
            last = attempt == tries - 1
            try:
                self.wait_received("the creation", 56, 60 if last else 10)
                return
            except PlayFailed:
                if last:
                    raise
                log("the creation: not heard yet, clicked again")

    @staticmethod
    def corpse_pixel(r, g, b):
        """The fallen monster's lilac body (its faces at 228-252 red and blue, a little less
        green), not the sky's lilac (at most 210 red, seen through the far ground's gaps)."""
        return r >= 220 and b >= 220 and r - g > 18 and b - g > 18

    def loot(self):
        """A click on the fallen monster's body (the sample monster's lilac) asks for its loot
        (701); the looting window opens by the corpse with its ore, whose "take all" puts it into
        the bag (704), and the window closes as the server ends the looting. The bag shows the
        ore."""
        panel = lambda r, g, b: 150 < r < 210 and abs(r - g) < 8 and 0 <= b - r < 24
        body = [None]

        def body_seen():
            n, body[0] = self.screen.find_blob(WORLD_VIEW, self.corpse_pixel, avoid=[OBJECT_BRIEF])
            return n >= 30

        def find_body():
            # Out of view, the player turns a little and looks again, as a person looks about for it.
            # It turns until it has looked all the way round (the turn reports tell how far it
            # went: on a loaded machine a press turns the player by less). A loaded program's view
            # can turn on past the body after it was seen (the frames that show the press's end
            # come late): a person looks about again, with shorter presses.
            held = 0.4
            for search in range(3):
                have = self.facing()[0]
                turned = 0.0
                for turn in range(60):
                    self.alive()
                    if body_seen():
                        if turn:
                            log("the fallen monster's body in view after %d turns (%.0f degrees)" %
                                (turn, math.degrees(turned)))
                        break
                    if abs(turned) > 2.2 * math.pi:
                        break
                    self.hand.key("d", held=held)
                    time.sleep(0.3 * self.slow)
                    now = self.facing()[0]
                    if have and now:
                        step = math.atan2(now[1], now[0]) - math.atan2(have[1], have[0])
                        turned += math.atan2(math.sin(step), math.cos(step))
                    have = now
                what = ("the fallen monster's body in view (the player turned %.0f degrees looking for it)" %
                        math.degrees(turned))
                try:
                    self.wait_for(what, body_seen, 5)
                    return
                except PlayFailed:
                    if search == 2:
                        raise
                    # A click that missed the body walked the player to the ground beside it,
                    # where the body lies under the player's own figure: a person steps back.
                    log("%s: out of view again, stepped back and looked about again" % what)
                    try:
                        self.walk("a step back to look for the fallen monster", 0.5, key="s", again=1)
                    except PlayFailed as failed:
                        log("the step back: %s" % failed)
                    held = max(self.tap, 0.5 * held)

        # A button pressed outside the windows while the mouse moves turns the camera, and so does
        # the movement that reaches the program in the same frame as the press: on a loaded
        # machine a frame outlasts the hand's pause, the body turns away under the cursor and the
        # release picks nothing (the server hears only the state requests, 452). The hand rests
        # on the body for a while before it clicks, and clicks again, on the body found anew,
        # while the server has not heard the loot request. The program reads the buttons once a
        # frame, so a press that begins and ends inside one frame is not seen: a person whose click
        # did nothing presses longer, and so does the hand (the sanitized program under load once
        # took four clicks of 0.45 s without a frame that saw one).
        tries = 6
        for attempt in range(tries):
            find_body()
            # The hand rests on the body until the body holds still under it (the view can still be
            # turning after a turn of the search on a loaded machine, and a far body is a few
            # pixels wide): what it rests on as it clicks is kept for the log and the pictures.
            # A click where the body is not puts the chosen target away (a click on the ground),
            # and the body's lilac is the chosen target's tint: no later search could find it. So
            # the hand clicks only on a body that held still under it, resting longer while it moves.
            still = False
            for _ in range(8):
                resting = body[0]
                self.hand.xdotool("mousemove", str(resting[0]), str(resting[1]))
                time.sleep(1.0 * self.slow)
                n, now = self.screen.find_blob(WORLD_VIEW, self.corpse_pixel, "07_loot_click_%d" % (attempt + 1),
                                               avoid=[OBJECT_BRIEF])
                if now is None:
                    break
                if math.hypot(now[0] - resting[0], now[1] - resting[1]) <= 2:
                    still = True
                    break
                body[0] = now
            if not still:
                if attempt == tries - 1:
                    raise PlayFailed("the fallen monster's body did not hold still under the hand (%s, then %s)" %
                                     (resting, now))
                log("the fallen monster's body did not hold still under the hand (%s, then %s): looked again" %
                    (resting, now))
                continue
            log("the corpse's click %d at %s: %d pixels of its body, their middle now at %s" %
                (attempt + 1, resting, n, now))
            body[0] = resting
            before = self.screen.crop(WORLD_VIEW)
            self.hand.click(body[0], hold=self.hand.click_hold * min(1 + attempt, 4))
            last = attempt == tries - 1
            try:
                self.wait_received("the corpse clicked for its loot", 701, 10 if last else 3)
                break
            except PlayFailed:
                if last:
                    raise
                log("the corpse clicked for its loot: not yet, clicked again")
        self.wait_for("the corpse's loot listed", lambda: self.server_says("the player loots"), 10)
        corner = [None]

        def opened():
            corner[0] = self.screen.new_window(before, panel, WORLD_VIEW)
            return corner[0] is not None
        self.wait_for("the looting window open by the corpse", opened, 10)
        time.sleep(0.3 * self.slow)
        self.screen.grab(os.path.join(self.out, "07_loot_list.png"))
        log("step 07_loot_list: the looting window at %s" % (corner[0],))
        self.click_until_received((corner[0][0] + LOOT_TAKE_ALL[0], corner[0][1] + LOOT_TAKE_ALL[1]), 704,
                                  "the loot taken")
        self.wait_for("the ore in the bag", lambda: self.server_says("the player takes 2 of item 902"), 10)
        self.hand.xdotool("mousemove", "512", "300")
        self.press_until("07_looted", lambda: self.hand.key("i"), share=0.06, regions=[INVENTORY])
        self.close_window("i", INVENTORY, "the bag")

    @staticmethod
    def brief_pixel(r, g, b):
        """The pink of the brief that names the object under the mouse (255, 119, 119)."""
        return r >= 240 and 100 <= g <= 140 and 100 <= b <= 140

    def hover_points(self):
        """The points of the band ahead, nearest first to where a prop faced from close by shows."""
        x0, y0, w, h = PROP_BAND
        points = [(x, y) for x in range(x0, x0 + w + 1, 12) for y in range(y0, y0 + h + 1, 10)]
        return sorted(points, key=lambda p: math.hypot(p[0] - PROP_AHEAD[0], 1.5 * (p[1] - PROP_AHEAD[1])))

    def gather(self):
        """The herb south of the entry gathered as a person gathers it. On the life job line (C,
        190 at the server, which answers with the line's change) the player walks up to the herb
        and faces it; the mouse goes over the view ahead until the brief names something under it
        and goes on naming it; a right click there opens the collect window beside the herb (a
        click that walked the player away brings it back to the herb to look again), whose herb
        gathering casts (753 at the server); when the cast ends the herb is in the bag."""
        if self.elder_chosen:
            self.choose_nothing()
        self.press_until_sent("c", (190,), "the life job line asked for")
        # The line's change plays its motion on the player.
        time.sleep(2.0 * self.slow)
        herb = self.placed("the prop %d" % HERB_PROP)
        panel = lambda r, g, b: 150 < r < 210 and abs(r - g) < 8 and 0 <= b - r < 24
        for walk in range(3):
            self.walk_until_near(herb, GATHER_STAND)
            self.face(herb)
            at = self.point_named_ahead()
            corner = self.right_click_opens(at, panel, herb) if at else None
            if corner:
                break
            # A click that the herb was no longer under walked the player to the ground there: a
            # person walks back to the herb and looks again.
            if walk == 2:
                raise PlayFailed("no right click in the view ahead of the player facing the herb at (%.0f, %.0f) "
                                 "opened its collect window" % herb)
            log("no collect window opened (the brief %s): walked up to the herb again" %
                ("named something at %s" % (at,) if at else "named nothing"))
        time.sleep(0.3 * self.slow)
        self.screen.grab(os.path.join(self.out, "11_collect_window.png"))
        log("step 11_collect_window: the collect window at %s" % (corner,))
        # The slash at the monster used a skill the same way (753) before: only a new one counts.
        self.click_until_received((corner[0] + COLLECT_GATHER[0], corner[1] + COLLECT_GATHER[1]), 753,
                                  "the herb gathering cast", seconds=10)
        self.wait_for("the herb gathered into the bag",
                      lambda: self.server_says("the player gathers item 903"), 20)
        log("step 11_gathered: %s" % self.server_line("the player gathers"))
        self.hand.xdotool("mousemove", "512", "690")
        self.press_until("11_gathered", lambda: self.hand.key("i"), share=0.06, regions=[INVENTORY])
        self.close_window("i", INVENTORY, "the bag")

    def brew(self):
        """The herb just gathered brewed into a potion as a person makes it: F7 opens the item-making
        window (the life job line is on), a click opens the potions' group of its tree and another
        chooses the brewing there, the choose button prepares it (551 at the server, which answers
        with what it makes) and the make button makes it (554); when the cast ends the herb is gone
        from the bag and a potion more is in it. Escape closes the window."""
        self.press_until("11_item_make", lambda: self.hand.key("F7"), share=0.06, regions=[ITEM_MAKE])
        area = ITEM_MAKE_BREWING_ROW[2] * ITEM_MAKE_BREWING_ROW[3]

        def row(wanted):
            return self.screen.find(ITEM_MAKE_BREWING_ROW, wanted)[0] > 0.8 * area

        self.click_until(ITEM_MAKE_POTIONS, lambda: row(lambda r, g, b: abs(r - 172) + abs(g - 172) + abs(b - 183) > 24),
                         "the potions' group opened in the tree")
        self.click_until(ITEM_MAKE_BREWING, lambda: row(lambda r, g, b: r > 200 and 170 < g < 230 and b < 160),
                         "the brewing chosen in the tree")
        self.click_until_received(ITEM_MAKE_CHOOSE, 551, "the brewing prepared")
        self.step("11_brewing", share=0.06, regions=[ITEM_MAKE])
        self.click_until_received(ITEM_MAKE_MAKE, 554, "the brewing made")
        self.wait_for("the potion brewed", lambda: self.server_says("the player makes item 901"), 20)
        log("step 11_brewed: %s" % self.server_line("the player makes"))
        self.close_window("Escape", ITEM_MAKE, "the item-making window")
        self.hand.xdotool("mousemove", "512", "690")
        self.press_until("11_brewed", lambda: self.hand.key("i"), share=0.06, regions=[INVENTORY])
        self.close_window("i", INVENTORY, "the bag")

    def talk_to_villager(self, what, keep):
        """Walks to the villager's corner nearest to the player, turns to him and right-clicks his
        figure, as at the elder before: the server hears the talk (351). A click that missed him
        (the camera turned in the frame of the press) walks the player off: it goes back to his
        corner and clicks again, held longer."""
        place = self.placed(what)
        for attempt in range(3):
            self.hand.xdotool("mousemove", "512", "690")
            self.go_to_corner(place)
            figure = [(0, None, 0)]
            self.wait_for("%s in view" % what,
                          lambda: figure.__setitem__(0, self.elder_figure(keep)) or figure[0][0] > 0, 10)
            at = figure[0][1]
            talks = self.received_ids().count(351)
            self.hand.xdotool("mousemove", str(at[0]), str(at[1]))
            time.sleep(1.0 * self.slow)
            self.hand.click(at, button=3, hold=self.hand.click_hold * (1 + attempt))
            try:
                self.wait_for("%s clicked to talk to him (351 at the server)" % what,
                              lambda: self.received_ids().count(351) > talks, 10 if attempt == 2 else 4)
                self.hand.xdotool("mousemove", "512", "690")
                return
            except PlayFailed:
                if attempt == 2:
                    raise
                log("%s clicked to talk to him: not yet, clicked again from his corner" % what)

    def quest(self):
        """The elder's quest played to its end as a person plays it: the elder's talk offers it and
        its answer takes it (357; the tracker shows its target, 0 of 1); the smith east of him,
        talked to, does it (the tracker's 1 of 1), and his talk is confirmed (355); back at the
        elder the quest's answer asks for the report (357 again), whose window shows the rewards
        (the sword, the experience and the money, two to choose from): the first choice clicked
        and the completion (415) give them (the chat says what came into the bag) and end the
        talk."""
        if self.elder_chosen:
            self.choose_nothing()
        self.talk_to_villager("the elder", "14_elder_offers")
        self.step("14_quest_offered", share=0.06, regions=[TALK_WINDOW])
        self.click_until_received(TALK_FIRST_ANSWER, 357, "the quest taken")
        self.hand.xdotool("mousemove", "512", "690")
        self.step("14_quest_taken", share=0.06, regions=[QUEST_TRACKER])
        self.talk_to_villager("the smith", "14_smith")
        self.wait_for("the smith's talk doing the quest",
                      lambda: self.server_says("the player talked to the smith: quest 1001 done"), 20)
        self.step("14_smith_talk", share=0.06, regions=[TALK_WINDOW, QUEST_TRACKER])
        self.click_until_received(TALK_CONFIRM, 355, "the smith's talk confirmed")
        self.talk_to_villager("the elder", "14_elder_back")
        self.click_until_received(TALK_FIRST_ANSWER, 357, "the quest's report asked for")
        self.hand.xdotool("mousemove", "512", "690")
        self.step("14_quest_report", share=0.06, regions=[TALK_WINDOW])
        # The reward's slot takes the click; its item's tooltip shows while the hand rests on it.
        self.hand.xdotool("mousemove", str(REPORT_FIRST_CHOICE[0]), str(REPORT_FIRST_CHOICE[1]))
        time.sleep(0.5 * self.slow)
        self.hand.click(REPORT_FIRST_CHOICE)
        time.sleep(0.5 * self.slow)
        self.click_until_received(REPORT_COMPLETE, 415, "the quest's completion")
        self.wait_for("the quest completed with its rewards",
                      lambda: self.server_says("quest 1001 completed with reward"), 20)
        log("step 14_quest_completed: %s" % self.server_line("quest 1001 completed"))
        self.hand.xdotool("mousemove", "512", "690")
        self.step("14_quest_completed", share=0.06, regions=[CHAT_HISTORY])

    def point_named_ahead(self):
        """A point of the band ahead where the brief names what is under the mouse and goes on
        naming it while the hand rests there, or None. A loaded program draws the brief of a place
        the mouse has already left: where it shows, the hand rests and looks again, and when it
        has gone, goes back over the last few places more slowly."""
        visited = []

        def named(at, rest):
            self.hand.xdotool("mousemove", str(at[0]), str(at[1]))
            time.sleep(rest * self.slow)
            return self.screen.find(OBJECT_BRIEF, self.brief_pixel)[0] >= 300

        for at in self.hover_points():
            self.alive()
            if not named(at, 0.3):
                visited.append(at)
                continue
            if named(at, 1.0):
                log("the brief names something under the mouse at %s" % (at,))
                return at
            for back in reversed(visited[-4:]):
                if named(back, 1.0) and named(back, 1.0):
                    log("the brief names something under the mouse at %s (looked at again)" % (back,))
                    return back
            visited.append(at)
        return None

    def right_click_opens(self, at, panel, place, tries=3):
        """Right-clicks what is under the mouse until a window opens below it: its top left corner,
        or None, also when a click walked the player away from the place (the thing had left the
        mouse). The hand rests first (a click on a moving mouse turns the camera), and presses
        longer after a click that no frame saw (nothing is put away: a press of Escape with no
        window open opens the system menu)."""
        time.sleep(0.5 * self.slow)
        # The collect window opens about the prop's place on the screen, its top a little below it.
        near = (max(0, at[0] - 250), at[1], 500, 200)
        before = self.screen.crop(near)
        corner = [None]

        def opened():
            # Found at the same corner twice in a row: a window caught in the frame it opened in
            # may not stand where it settles yet (a sanitized run once clicked the gathering's
            # place 49 pixels right of the window's corner, on the logging's button).
            found = self.screen.new_window(before, panel, near)
            settled = found is not None and found == corner[0]
            corner[0] = found
            return settled
        for attempt in range(tries):
            self.hand.click(at, button=3, hold=self.hand.click_hold * (1 + attempt))
            try:
                self.wait_for("a window opened by the right click at %s" % (at,), opened, 5)
                return corner[0]
            except PlayFailed:
                log("the right click %d at %s opened nothing" % (attempt + 1, at))
            here = self.stops()[-1] if self.stops() else place
            if math.hypot(here[0] - place[0], here[1] - place[1]) > 2 * GATHER_STAND:
                return None
        return None

    def face(self, place, tolerance=math.radians(6), tries=3):
        """Turns to face a place, and when the turns went astray, turns again from where it is; the
        way the player faces then is this many radians from the place (to its right when
        positive)."""
        for attempt in range(tries):
            try:
                return self.aim_at(place, tolerance)
            except PlayFailed:
                if attempt == tries - 1:
                    raise
                log("the turn towards (%.0f, %.0f) went astray: turned again" % place)

    def line_up(self, place, tolerance):
        """Faces a place to within the tolerance, as a person does on a loaded machine: there the
        keys turn the player by a frame's 0.2 radians at the least, so it turns as near as they
        let it, and then steps aside ("q", "e") until the way it faces passes the place within
        the tolerance's angle. Walking on that way, it keeps facing the place. The angle left, in
        radians."""
        self.face(place)
        # A person goes on while the way faced gets nearer the place, and gives up only after
        # several steps in a row that brought it no nearer.
        best = math.inf
        since_better = 0
        off = math.inf
        for _ in range(40):
            self.alive()
            error, distance = self.error_to(place)
            off = distance * math.sin(error)
            allowed = distance * math.sin(tolerance)
            # As fine as the steps aside let it: a frame that reads the key carries the player
            # its speed times 0.1 s (1.8 units) on a loaded machine. A long step is no measure of
            # that: one that a loaded frame read long (103 units for 50 pressed) once let the
            # walk at the statue count 6 degrees off as lined up, and the statue stood outside
            # its band; so the steps allow 4.5 units at most.
            if self.recent_steps:
                allowed = max(allowed, min(4.5, 0.55 * min(self.recent_steps)))
            if abs(off) < allowed:
                return error
            if abs(off) < best - 0.1:
                best, since_better = abs(off), 0
            else:
                since_better += 1
                if since_better >= 6:
                    break
            if abs(error) > math.radians(20):
                # Near the place a step aside turns the way to it a lot: the player turns again.
                self.face(place)
                continue
            self.step_aside(off, "a step aside, the way faced passing %.1f to the %s of (%.0f, %.0f)" %
                            ((abs(off), "right" if off > 0 else "left") + tuple(place)))
        raise PlayFailed("the player could not be lined up with (%.0f, %.0f): the way it faces passes %.1f from it "
                         "(%.1f at best)" % (place[0], place[1], off, best))

    def walk_until_near(self, place, distance, leg=2.0):
        """Walks at a place leg by leg, aiming again before each leg, until the player stops about
        that far from it (within a fifth of a leg). A leg whose stop the server did not hear (the
        walk met the monster or another body) is walked again."""
        rate = WALK_SPEED
        for _ in range(40):
            self.alive()
            here = self.stops()[-1]
            left = math.hypot(place[0] - here[0], place[1] - here[1]) - distance
            if abs(left) < 0.2 * rate * leg or left < 0:
                return here
            self.face(place)
            held = min(leg, max(0.3, left / rate))
            try:
                end = self.walk("the walk towards (%.0f, %.0f)" % place, held)
            except PlayFailed:
                log("the walk towards (%.0f, %.0f): no stop heard, walked again" % place)
                continue
            moved = math.hypot(end[0] - here[0], end[1] - here[1])
            if moved > 1:
                rate = moved / held
        raise PlayFailed("the player did not come within %.0f of (%.0f, %.0f)" % (distance, place[0], place[1]))

    @staticmethod
    def brightness(data, indices):
        """The mean of the three channels over the given pixels of an RGB crop."""
        if not indices:
            return 0.0
        return sum(data[3 * k] + data[3 * k + 1] + data[3 * k + 2] for k in indices) / (3.0 * len(indices))

    def elder_figure_light(self, keep):
        """The elder straight ahead, a few steps away, above the player's head: how many columns
        his figure spans (his pixels differ from the ground's yellow and dark squares: they have
        blue, and are lighter than the dark squares) and the median brightness of his figure's
        middle columns (the letters of his name do not count)."""
        data = self.screen.crop(ELDER_LIT_VIEW, keep)
        width = ELDER_LIT_VIEW[2]
        columns = [[] for _ in range(width)]
        for i in range(0, len(data), 3):
            r, g, b = data[i], data[i + 1], data[i + 2]
            if b >= 80 and r + g + b >= 360 and abs(r - g) < 40 and abs(r - b) < 70:
                columns[(i // 3) % width].append((r + g + b) / 3.0)
        tallest = max(len(c) for c in columns)
        if tallest < 12:
            return 0, 0.0
        # His figure is the run of tall columns about the tallest one (gaps of two columns at
        # most); another figure further aside in the band is not his.
        top = max(range(width), key=lambda x: len(columns[x]))
        tall = [len(c) >= tallest / 2 for c in columns]
        left = right = top
        while any(tall[x] for x in range(max(0, left - 3), left)):
            left = max(x for x in range(max(0, left - 3), left) if tall[x])
        while any(tall[x] for x in range(right + 1, min(width, right + 4))):
            right = min(x for x in range(right + 1, min(width, right + 4)) if tall[x])
        body = [x for x in range(left, right + 1) if tall[x]]
        if len(body) < 6:
            return len(body), 0.0
        middle = body[len(body) // 4:len(body) - len(body) // 4]
        values = sorted(v for x in middle for v in columns[x])
        return len(body), values[len(values) // 2]

    def choose_nothing(self):
        """Puts the chosen target away, as a person does, with a left click on the bare ground: the
        target window closes. (The chosen elder is tinted, which lights up his face in shade.)"""
        ground = (700, 600)
        for attempt in range(3):
            self.hand.xdotool("mousemove", str(ground[0]), str(ground[1]))
            time.sleep(1.0 * self.slow)
            before = self.screen.crop(TARGET_WINDOW)
            self.hand.click(ground, hold=self.hand.click_hold * (1 + attempt))
            try:
                self.wait_for("the target window closed", lambda: Screen.difference(
                    self.screen.crop(TARGET_WINDOW), before, 40) > 0.2, 5)
                self.elder_chosen = False
                log("the chosen target put away with a click on the ground")
                return
            except PlayFailed:
                if attempt == 2:
                    raise
                log("the click on the ground left the target chosen: clicked again")

    def elder_lit_by_the_map(self):
        """The elder stands in the map's light: its character light comes from the west and from
        above (the sample map's "Global Character Directional Light"). Seen from the west, his
        face the camera sees is lit; seen from the east, it has the map's character ambient light
        alone. As the render case of a character in the shade expects, the face in the shade is
        darker than the lit one by more than a seventh; a character the map did not light would
        look alike from both sides. The player stands a few steps from him, so that he shows
        above its head and names."""
        elder = self.elder_stands()
        if not self.stops():
            self.walk("a first walk", 0.3, again=2)
        if self.elder_chosen:
            self.choose_nothing()
        # The click on the ground that put him away can turn the view alone (a loaded frame reads
        # it with a move of the pointer), and the keys then turn both by the same steps: once he
        # stood 75 pixels left of the way faced, outside the view the step reads.
        self.look_ahead()
        self.hand.xdotool("mousemove", "512", "690")
        seen = {}
        for side, ways in (("west", [(elder[0] - 60, elder[1] - 60), (elder[0] - 60, elder[1])]),
                           ("east", [(elder[0], elder[1] - 60), (elder[0] + 60, elder[1])])):
            for way in ways:
                self.walk_until_near(way, 0, leg=1.0)
            self.line_up(elder, math.radians(3))
            time.sleep(1.0 * self.slow)
            seen[side] = self.elder_figure_light("15_elder_from_the_" + side)
            log("the elder from the %s: his figure %d pixels wide, its middle's brightness %.0f" %
                ((side,) + seen[side]))
        lit, shade = seen["west"][1], seen["east"][1]
        if seen["west"][0] < 6 or seen["east"][0] < 6 or not shade < 0.85 * lit:
            raise PlayFailed("step 15_elder_lit: the elder's figure from the west %s, from the east %s (width, "
                             "brightness; %s)" % (seen["west"], seen["east"], self.out))
        log("step 15_elder_lit: the elder's face towards the map's light at %.0f, his face away from it at %.0f "
            "(%.2f of it)" % (lit, shade, shade / lit))

    @staticmethod
    def statue_columns(data):
        """Per column of the statue's band (RGB bytes of STATUE_BAND): the mean of each pixel's
        darkest channel (the white stone is light in all three, the orange ground not in blue),
        and how many pixels are the whole, opaque stone's white."""
        width, height = STATUE_BAND[2], STATUE_BAND[3]
        lows = [0.0] * width
        whites = [0] * width
        for i in range(0, len(data), 3):
            low = min(data[i], data[i + 1], data[i + 2])
            x = (i // 3) % width
            lows[x] += low / height
            if low >= 215:
                whites[x] += 1
        return lows, whites

    @staticmethod
    def statue_presence(columns, left):
        """In the view of the band's columns from `left`: how far the statue's column stands out
        from the ground around it (the lightest five columns' mean, less the median column's), and
        how many of the view's pixels are the whole stone's white."""
        view = columns[0][left:left + STATUE_VIEW_WIDTH], columns[1][left:left + STATUE_VIEW_WIDTH]
        return Play.statue_standing_out(view), sum(view[1])

    @staticmethod
    def statue_standing_out(columns):
        """How far the lightest column of these stands out from the ground around it (the lightest
        five columns' mean, less the median column's): the statue's, once it shows."""
        lows = columns[0]
        peak = max(sum(lows[x:x + 5]) / 5 for x in range(len(lows) - 4))
        return peak - sorted(lows)[len(lows) // 2]

    @staticmethod
    def statue_view(columns):
        """Where the view about the statue's column begins in its band: the column is found in
        the whole statue's picture, the one with the most of the stone's white."""
        whites = columns[1]
        middle = max(range(len(whites) - 4), key=lambda x: sum(whites[x:x + 5])) + 2
        return max(0, min(len(whites) - STATUE_VIEW_WIDTH, middle - STATUE_VIEW_WIDTH // 2))

    @staticmethod
    def passes_near(start, end, point, within):
        """Whether the straight way from start to end (x, y) comes within a distance of a point."""
        way = (end[0] - start[0], end[1] - start[1])
        length = way[0] * way[0] + way[1] * way[1]
        along = 0.0 if length == 0 else max(0.0, min(1.0, ((point[0] - start[0]) * way[0] +
                                                          (point[1] - start[1]) * way[1]) / length))
        nearest = (start[0] + along * way[0], start[1] + along * way[1])
        return math.hypot(point[0] - nearest[0], point[1] - nearest[1]) < within

    def look_ahead(self):
        """Turns the character with the view, as a person does before walking at something far:
        a drag with the right button held on the bare ground turns both, and the character takes
        the view's way. A left press outside the windows that a loaded frame reads with a move of
        the pointer turns the view alone, and the keys then turn both by the same steps: once the
        statue stood 6 degrees beside the way the player faced, hidden behind the chat, while the
        line-up by the server's reports had it straight ahead. The drag goes out and back, each
        end held for a frame to read it, beyond the 100 pixels within which its release would walk
        the player to the point."""
        start, out = (700, 600), (860, 600)
        self.hand.xdotool("mousemove", str(start[0]), str(start[1]))
        time.sleep(1.0 * self.slow)
        self.hand.xdotool("mousedown", "3")
        time.sleep(self.hand.hold * self.slow)
        for there, back in ((out, start), (start, out)):
            for k in range(1, 9):
                self.hand.xdotool("mousemove", str(back[0] + (there[0] - back[0]) * k // 8), str(there[1]))
                time.sleep(0.05 * self.slow)
            time.sleep(1.0 * self.slow)
        # The character takes the view's way of the frame before, and the frame's own move then
        # turns the view on: the last frames that move it move it by a pixel (the runs without
        # them showed the statue up to 5 degrees to the right of the way faced). They move it the
        # same way: while the view turns the program puts the pointer back where the drag began
        # after each frame, so a move back there moved nothing, and when a loaded frame read the
        # move of a pixel with the drag's last, no frame after it took the view's way (the statue
        # stood some 17 degrees right of the way faced, outside the band the step reads).
        for k in range(1, 4):
            self.hand.xdotool("mousemove", str(start[0] + k), str(start[1]))
            time.sleep(1.0 * self.slow)
        self.hand.xdotool("mouseup", "3")
        time.sleep(self.hand.gap)

    def statue_fades(self):
        """A background model in its fade band fades: the sample statue south-west of the entry
        stands in the near layer, drawn out to 600 from the camera; as the player walks at it from
        beyond that, the statue appears partly transparent in the frames of the band's few steps
        (its column stands out from the ground by a part of what it does when whole, with few of
        its pixels the opaque stone's white) before it is whole, rather than appearing at once.
        The way there keeps west of the entry's hollow, where a walk is not heard to stop. The
        chosen elder is put away first: his target window would cover the top of the view."""
        if self.elder_chosen:
            self.choose_nothing()
        if not self.stops():
            self.walk("a first walk", 0.3, again=2)
        self.look_ahead()
        self.hand.xdotool("mousemove", "512", "690")
        # The elder's box stops a walk that meets it: from beside him (the steps before leave the
        # player a few steps east of him) the way west goes round him by his front first.
        way = (-400.0, 100.0)
        elder = self.elder_stands()
        here = self.stops()[-1]
        if self.passes_near(here, way, elder, 15):
            log("the way to (%.0f, %.0f) passes the elder: round him by his front" % way)
            self.walk_until_near((elder[0], elder[1] - 60), 0, leg=1.0)
        self.walk_until_near(way, 10)
        self.walk_until_near(STATUE, 600)
        seen = []
        bands = []

        def look(name):
            # The band is about 4 degrees of the way faced across, and the camera can lag the
            # facing by one: facing off by more than about one, the column can show outside it.
            self.line_up(STATUE, math.radians(0.8))
            time.sleep(0.8 * self.slow)
            here = self.stops()[-1]
            return math.hypot(STATUE[0] - here[0], STATUE[1] - here[1]), name

        stepped_back = False
        for distance in range(570, 390, -10):
            self.walk_until_near(STATUE, distance, leg=0.5)
            away, name = look("16_statue_%d" % distance)
            if bands and away > min(b[0] for b in bands) - 5:
                continue
            columns = self.statue_columns(self.screen.crop(STATUE_BAND, name))
            # A step that a loaded program read long can carry the player across the whole fade
            # band (once from 501 to 474, where it is some 25 deep): the statue's column went from
            # standing out by less than a quarter of what it does now to standing out as the whole
            # statue's does (by 60 and more across the band; the far ground's lines 5 to 10). A
            # person steps back into the band once and looks again, in short steps, until it stands
            # out less.
            now = self.statue_standing_out(columns)
            jumped = (not stepped_back and len(bands) > 0 and now > 60 and
                      self.statue_standing_out(bands[-1][1]) < 0.25 * now)
            bands.append((away, columns))
            for back in range(4 if jumped else 0):
                stepped_back = True
                try:
                    self.walk("a step back into the statue's fade band", 0.3, key="s", again=1)
                except PlayFailed as failed:
                    log("the step back: %s" % failed)
                away, name = look("16_statue_%d_back_%d" % (distance, back + 1))
                columns = self.statue_columns(self.screen.crop(STATUE_BAND, name))
                log("stepped back into the statue's fade band: %.0f away, its column standing out by %.1f" %
                    (away, self.statue_standing_out(columns)))
                bands.append((away, columns))
                if self.statue_standing_out(columns) < 60:
                    break
        # Nearest last: the frames stepped back to lie between those of the walk in.
        bands.sort(key=lambda band: -band[0])
        # The player kept its facing as it walked in: the column stood where the whole statue's
        # stands in the last picture.
        left = self.statue_view(bands[-1][1])
        log("the statue's column at x %d of the screen" % (STATUE_BAND[0] + left + STATUE_VIEW_WIDTH // 2))
        for away, columns in bands:
            seen.append((away,) + self.statue_presence(columns, left))
            log("the statue %.0f away: its column stands out by %.1f, %d pixels of whole stone" % seen[-1])
        first, last = seen[0], seen[-1]
        rise = last[1] - first[1]
        # Partly transparent: the column stands out from the ground clearly (more than the
        # farthest frames' texture does, by a twentieth of the whole statue at least), yet hardly
        # any of its pixels are the whole stone's white.
        between = [s for s in seen[1:-1] if s[1] - first[1] >= max(5.0, 0.05 * rise) and s[1] - first[1] <= 0.85 * rise
                   and s[2] <= 0.2 * last[2]]
        if rise < 20 or last[2] < 100 or not between:
            raise PlayFailed("step 16_statue_fades: walking at the statue %s (distance, standing out, whole stone "
                             "pixels); the pictures are %s" % (["%.0f %.1f %d" % s for s in seen],
                                                               os.path.join(self.out, "16_statue_*.png")))
        log("step 16_statue_fades: the statue %.0f away stands out by %.1f of the %.1f it does when whole, with %d "
            "pixels of whole stone (%d when whole): drawn partly transparent" %
            (between[-1][0], between[-1][1] - first[1], rise, between[-1][2], last[2]))

    def run(self):
        # The start-up videos: the logo shows (the sample clips are dark blue with a light bar), and
        # a key skips what plays; then the login screen.
        if self.skip_video("00_video", "a start-up video on the screen", "opening_"):
            # On the login screen the key does nothing.
            log("step 00_video: the Escape came to the login screen")
        self.step("01_login", seconds=90)

        self.hand.click(SERVER_OK)
        self.click_field(ACCOUNT_FIELD, ACCOUNT_BAR, "the account")
        self.hand.type("tester")
        self.click_field(PASSWORD_FIELD, PASSWORD_BAR, "the password")
        self.hand.type("pw1234")
        self.step("02_typed")

        self.click_until_received(LOGIN_OK, 53, "the login")
        self.step("03_character_select")

        self.press_until("04_create", lambda: self.hand.click(MAKE_CHARACTER), share=0.02, regions=None)
        self.change_looks()

        self.name_the_character()

        self.create_character()
        self.step("06_created", regions=[SELECTION_LIST, SELECTION_BUTTONS])
        self.dressed_as_chosen()

        self.hand.click(FIRST_SLOT)
        time.sleep(0.3 * self.slow)
        self.click_until_received(START_GAME, 60, "the game start")
        # A new character's first start plays the prologue: a key skips it too.
        unread = self.skip_video("06_prologue", "the prologue video", "velloky_")
        self.wait_received("the client ready in the zone", 102, 120)
        # An Escape that came after the prologue had ended opens the system menu once the zone's
        # frames read it: a person closes it again.
        if unread:
            try:
                self.wait_for("the system menu opened by the Escape after the prologue",
                              lambda: self.showing("12_system_menu", 0.06, [SYSTEM_MENU]), 30)
            except PlayFailed as failed:
                log("%s: the Escape opened nothing" % failed)
        if self.showing("12_system_menu", 0.06, [SYSTEM_MENU]):
            log("the system menu opened after the prologue, closed again")
            for attempt in range(3):
                self.hand.key("Escape", held=0.25 * (1 + attempt))
                try:
                    self.wait_for("the system menu closed",
                                  lambda: not self.showing("12_system_menu", 0.06, [SYSTEM_MENU]), 10)
                    break
                except PlayFailed:
                    if attempt == 2:
                        raise
                    log("the system menu still open, Escape pressed again")
        self.step("07_in_zone", share=0.06, seconds=90, regions=[CHAT_HISTORY, QUICK_SLOTS])
        # The server answers the ready with the bag and the learned skills: a person looks about a
        # moment before opening a window (a window opened before the skills came in lists none,
        # and a loaded machine's frames read the packets late: the client's own line tells).
        self.wait_for("the learned skills read by the client", lambda: self.client_says("PACKET_SC_SKILL_LIST"), 60)
        time.sleep(1.0 * self.slow)
        if self.args.elder_only:
            # The elder's steps straight after the entry, then the quit.
            self.elder_turns_to_talk()
            self.elder_blocks_the_way()
            self.quit()
            return

        # The slash from the skill window (k) and a potion from the bag (i) dragged onto the
        # first quick slots: the window shows the skill with its picture, the slots show both.
        self.press_until("07_skill_window", lambda: self.hand.key("k"), share=0.06, regions=[SKILL_WINDOW])
        self.drag_until_shown(SKILL_WINDOW_FIRST, SKILL_WINDOW_BLANK, QUICK_SLOT_2)
        self.close_window("k", SKILL_WINDOW, "the skill window")
        self.open_bag()
        self.drag_until_shown(BAG_POTION, BAG_BLANK, QUICK_SLOT_1)
        self.close_window("i", INVENTORY, "the bag")
        self.hand.xdotool("mousemove", "512", "300")
        self.step("07_quick_slots", share=0.06, regions=[QUICK_SLOTS])

        # Tab chooses the monster walking near the entry, which the server hears of (301, as the
        # weapon is readied); with it out of view, the player turns a little and tries again, as
        # a person looks about for it.
        for _ in range(16):
            self.alive()
            self.hand.key("Tab")
            deadline = time.time() + 1.5 * self.slow
            while time.time() < deadline and 301 not in self.received_ids():
                time.sleep(0.2)
            if 301 in self.received_ids():
                break
            self.hand.key("d", held=0.4)
        self.wait_received("the monster chosen with Tab", 301, 5)
        log("step 07_target: the monster is the target")

        # The readied weapon strikes the monster blow by blow (the server's 306) until it dies:
        # the target window shows its hit points going down, and closes with its death.
        self.wait_for("the target window showing the monster's hit points",
                      lambda: self.screen.bar_length(TARGET_HP_BAR) > 0, 20)
        full = self.screen.bar_length(TARGET_HP_BAR)
        self.wait_for("the player's weapon striking the monster", lambda: self.server_says(" for "), 20)

        # The monster comes up to the player to fight back: the slash from its quick slot (2)
        # reaches it, and the server answers with its results.
        # Out of its reach the slash is not used: as a person would, the player presses again
        # while the monster is still coming.
        self.press_slash_until_used()
        self.wait_for("the slash striking the monster", lambda: self.server_says("the slash hits"), 10)
        log("step 07_slash: the slash from its quick slot struck the monster")
        self.wait_for("the monster's hit points going down on its gauge (%d pixels at first)" % full,
                      lambda: 0 < self.screen.bar_length(TARGET_HP_BAR) < full, 20)
        self.step("07_attacked", share=0.06, regions=[TARGET_WINDOW, QUICK_SLOTS], settle=False)
        self.wait_for("the monster struck down by the player's weapon", lambda: self.server_says(" dies"), 40)
        # The server tells where its corpse lies (a monster struck down on its way stops there).
        log("step 07_struck_down: the monster died (%s)" % self.server_line(" dies").partition(" dies ")[2])
        self.loot()
        self.wait_for("the target window closed as the emptied corpse went",
                      lambda: self.screen.bar_length(TARGET_HP_BAR) == 0, 20)

        # Hurt by the monster's blows, the player drinks the potion from its quick slot (1).
        idle = self.screen.crop(QUICK_SLOT_1_GAUGE)
        self.press_until_sent("1", (611, 612, 613), "the potion used from its quick slot")
        self.wait_for("the potion healing the player", lambda: self.server_says("the potion heals"), 20)
        log("step 07_potion: the potion from the quick slot healed the player")

        # The server gave the potion a cool time of 6 s: its gauge covers the slot, and goes when
        # the time is up.
        covered = [0.0]

        def gauge_share():
            covered[0] = Screen.difference(self.screen.crop(QUICK_SLOT_1_GAUGE, keep="07_cool_time"), idle, 40)
            return covered[0]
        self.wait_for("the cool-time gauge on the potion's slot", lambda: gauge_share() > 0.3, 5)
        log("step 07_cool_time: the cool-time gauge covers %.0f %% of the potion's slot" % (100 * covered[0]))
        # The 6 s are the program's: its clock advances at most 0.1 s a frame, so that on a loaded
        # machine (a frame of 0.3 s) they last several times as long on the wall.
        seen = time.time()
        self.wait_for("the cool-time gauge gone after 6 s of the program's clock (%.0f %% of the slot still covered)" %
                      (100 * covered[0]), lambda: gauge_share() < 0.05, 40)
        log("step 07_cool_time_over: the potion's slot is clear again (%.0f s after the gauge was seen)" %
            (time.time() - seen))

        self.hand.key("w", held=1.5 * self.slow)
        self.hand.key("d", held=0.4 * self.slow)
        self.hand.key("w", held=1.0 * self.slow)
        self.wait_received("the walk's moves", 151)
        self.wait_received("the walk's stop", 153)
        self.step("08_walked", share=0.06, regions=[QUICK_SLOTS])


        # A longer play (--soak): walking and turning about for the given seconds.
        soak_end = time.time() + self.args.soak
        turns = ["d", "a"]
        while time.time() < soak_end:
            self.alive()
            self.hand.key("w", held=2.0)
            self.hand.key(turns[int(time.time()) % 2], held=0.5)
            self.hand.key("space")
        if self.args.soak:
            log("played %d s in the world" % self.args.soak)

        self.hand.xdotool("mousemove", "512", "300")
        talks = self.received_ids().count(157)
        self.say("hello there", "the talk (157 at the server)", lambda: self.received_ids().count(157) > talks)
        self.step("09_chat", share=0.06, regions=[CHAT_HISTORY, QUICK_SLOTS])

        # A whisper to Ayla, who stands by the entry: the line goes out (162) and her answer shows
        # in the history.
        self.say("/w Ayla hello", "the whisper (162 at the server)", lambda: 162 in self.received_ids())
        self.step("09_whisper", share=0.06, regions=[CHAT_HISTORY])
        # Her answer opened the whisper window over the chat: its close button puts it away (a
        # click that a loaded frame missed leaves it open over the chat line: a person clicks
        # again).
        self.click_until_closed(WHISPER_CLOSE, WHISPER_WINDOW, "the whisper window")

        self.press_until("10_inventory", lambda: self.hand.key("i"), share=0.06, regions=[INVENTORY])
        self.click_heard()

        # An item link: with the chat's input open, a Shift-click on the potion in the bag puts its
        # link into the line; Enter sends it (157 again) and the history shows the line with it.
        talks = self.received_ids().count(157)
        self.open_chat("the line with the link")
        # A Shift-click that a loaded frame missed leaves the line empty: a person clicks again.
        for attempt in range(3):
            self.hand.xdotool("mousemove", str(BAG_POTION[0]), str(BAG_POTION[1]))
            time.sleep(self.hand.gap)
            self.hand.xdotool("keydown", "shift")
            time.sleep(self.hand.gap)
            self.hand.click(BAG_POTION, hold=self.hand.click_hold * (1 + attempt))
            self.hand.xdotool("keyup", "shift")
            try:
                self.wait_for("the link in the chat line", lambda: self.chat_line()[1] > self.chat_empty + 20, 5)
                break
            except PlayFailed:
                if attempt == 2:
                    raise
                log("the link: the chat line shows none, Shift-clicked again")
        self.step("10_link_typed", share=0.06, regions=[CHAT_LINE])
        self.send_chat("the line with the link sent (157 at the server)",
                       lambda: self.received_ids().count(157) > talks)
        self.hand.xdotool("mousemove", "512", "300")
        self.step("10_link_sent", share=0.06, regions=[CHAT_HISTORY])

        # The window minimised and brought back: every window is laid out as before.
        window = subprocess.run(["xdotool", "getactivewindow"], env=self.display.env, stdout=subprocess.PIPE,
                                text=True).stdout.strip() or subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(self.client.pid)], env=self.display.env,
            stdout=subprocess.PIPE, text=True).stdout.split()[0]
        self.hand.xdotool("windowminimize", window)

        def map_state():
            info = subprocess.run(["xwininfo", "-id", window], env=self.display.env, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True).stdout
            return next((line.split(":", 1)[1].strip() for line in info.splitlines() if "Map State" in line), "")
        # A full-screen program refuses the minimise and shows itself again, maybe only after the
        # window manager has iconified it for a moment; a window that stayed minimised is shown
        # again below as a restore does.
        deadline = time.time() + 4 * self.slow
        shown_since = None
        while time.time() < deadline:
            if map_state() != "IsViewable":
                shown_since = None
            elif shown_since is None:
                shown_since = time.time()
            elif time.time() - shown_since > 1.0 * self.slow:
                break
            time.sleep(0.2)
        log("the minimise: the window %s" % ("refused it" if shown_since is not None else "stayed minimised"))
        # Hidden (unmapped) and shown again, as a minimise and a restore hide and show it (the
        # program may show itself again at once).
        self.hand.xdotool("windowunmap", window)
        time.sleep(1.0 * self.slow)
        self.hand.xdotool("windowmap", window)
        self.hand.xdotool("windowactivate", window)
        self.wait_for("the window shown again", lambda: map_state() == "IsViewable", 5)
        self.step("10_restored", share=0.06, regions=[CHAT_HISTORY, QUICK_SLOTS, INVENTORY])
        # Escape closes the windows it reaches: the bag this time.
        self.close_window("Escape", INVENTORY, "the bag (Escape)")
        self.press_until("11_map", lambda: self.hand.key("m"), share=0.06, regions=[WORLD_MAP])
        self.map_follows_the_player()
        # The elder: talked to, he turns to the player; walked at, he blocks the way.
        if not self.args.no_elder:
            self.elder_turns_to_talk()
            self.elder_blocks_the_way()
        if not self.args.no_light_steps:
            # The elder lit by the map's light: his face towards it is lit, the one away from it in shade.
            self.elder_lit_by_the_map()
        # The herb south of the entry gathered from the collect window.
        if not self.args.no_gather:
            self.gather()
            # The herb brewed into a potion at the item-making window.
            self.brew()
        # The elder's quest: taken, done at the smith, reported and completed.
        if not self.args.no_elder and not self.args.no_quest:
            self.quest()
        # The statue south-west of the entry fades in as the player walks into its layer's reach.
        if not self.args.no_statue:
            self.statue_fades()
        self.log_large_pages()

        self.quit()

        # What the server received, in order: the login, the creation, the game start, the
        # client's ready and the talks, the plain one and the one with the link (keep-alive pings
        # and moves between them not counted).
        ids = [i for i in self.received_ids() if i in (53, 56, 60, 102, 157)]
        if ids != [53, 56, 60, 102, 157, 157]:
            raise PlayFailed("the server received %s, not the login, creation, start, ready and talk" % ids)
        login = next(p for p in read_received(self.received) if p[0] == 53)
        if "tester".encode().hex() not in login[2] or "pw1234".encode().hex() in login[2]:
            raise PlayFailed("the login packet does not carry the typed account, or carries the password in clear")
        gaps = self.missing_content()
        if gaps:
            raise PlayFailed("the client found the sample data without what the play asked of it (%s): %s" %
                             (self.client_log, "; ".join(gaps[:6])))

    def missing_content(self):
        """The client's reports of sample content it did not find, each once, in order."""
        seen = []
        with open(self.client_log, errors="replace") as f:
            for line in f:
                line = line.strip()
                if any(what in line for what in MISSING_CONTENT) and line not in seen:
                    seen.append(line)
        return seen

    def log_large_pages(self):
        """How much of the client's memory lies in large pages (none where the system grants them
        never, or in a sanitized program, whose allocator is its own)."""
        try:
            with open("/proc/%d/smaps_rollup" % self.client.pid) as f:
                fields = dict(line.split(":", 1) for line in f if ":" in line)
            log("the client's memory: %s resident, %s of it in large pages" %
                (fields["Rss"].strip(), fields["AnonHugePages"].strip()))
        except (OSError, KeyError) as error:
            log("the client's large pages could not be read: %s" % error)

    def quit(self):
        """Quits from the system menu: the program closes by itself, with 0."""
        self.press_until("12_system_menu", lambda: self.hand.chord("alt", "s"), share=0.06, regions=[SYSTEM_MENU])
        self.press_until("13_quit_asked", lambda: self.hand.click(SYSTEM_MENU_QUIT), share=0.06, regions=[QUIT_BOX])
        self.hand.key("Return")
        deadline = time.time() + 60 * self.slow
        while self.client.poll() is None and time.time() < deadline:
            time.sleep(0.2)
        if self.client.poll() is None:
            raise PlayFailed("the client did not exit after quitting from the menu")
        if self.client.returncode != 0:
            raise PlayFailed("the client exited with %d (its output: %s)" % (self.client.returncode,
                                                                          self.client_log))
        log("step 14_quit: the client exited with 0")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", default=os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(
        __file__)))))
    parser.add_argument("--out", default=None)
    parser.add_argument("--slow", type=float, default=1.0, help="time factor for a slow (sanitized) build")
    parser.add_argument("--soak", type=int, default=0, help="seconds to walk about in the world before the chat")
    parser.add_argument("--elder-only", action="store_true",
                        help="after the entry into the zone, only the elder's steps (the talk to him and the walk at "
                             "him) and the quit")
    parser.add_argument("--no-elder", action="store_true",
                        help="without the elder's steps before the quit (talked to, he must turn to the player; walked "
                             "at, he must block the way)")
    parser.add_argument("--no-statue", action="store_true",
                        help="without the walk at the statue before the quit (the frames of its fade band must show "
                             "it partly transparent)")
    parser.add_argument("--no-light-steps", action="store_true",
                        help="without the step that reads the map's light on the elder off the screen (the sanitized "
                             "play: it judges pictures, which the release play shows)")
    parser.add_argument("--no-quest", action="store_true",
                        help="without the elder's quest before the quit (taken at the elder, done at the smith, "
                             "reported and completed for its rewards)")
    parser.add_argument("--no-gather", action="store_true",
                        help="without the herb gathered before the quit (on the life job line, from the collect "
                             "window a right click on it opens) and brewed into a potion (F7's item making)")
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    args.out = os.path.abspath(args.out or os.path.join(args.build, "xplay"))
    if not os.path.exists(os.path.join(args.build, "src", "kestrava")):
        log("no program in %s: skipped" % args.build)
        return 77
    for tool in ("Xvfb", "xdotool", "xwininfo", "import", "convert"):
        if not shutil.which(tool):
            log("%s is not installed (tools/setup.sh installs it): skipped" % tool)
            return 77
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    workdir = tempfile.mkdtemp(prefix="xplay-")
    play = None
    try:
        play = Play(args, workdir)
        play.run()
        log("passed")
        return 0
    except PlayFailed as failure:
        log("FAILED: %s" % failure)
        for path in (os.path.join(args.out, "client.log"), os.path.join(workdir, "testserver.log")):
            if os.path.exists(path):
                with open(path, errors="replace") as f:
                    tail = f.readlines()[-30:]
                log("last lines of %s:\n%s" % (path, "".join(tail)))
        return 1
    finally:
        log_times(play.screen if play else None)
        if play:
            play.close()
        for kept in ("testserver.log", "received.txt"):
            if os.path.exists(os.path.join(workdir, kept)):
                shutil.copy(os.path.join(workdir, kept), args.out)
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
