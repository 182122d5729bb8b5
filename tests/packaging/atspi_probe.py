#!/usr/bin/python3
"""Reads a running program through AT-SPI, as a screen reader would, and
checks what TKalendo's accessible interface and the windows around it tell.

    atspi_probe.py          kalendo-embed: the dialog's date control
    atspi_probe.py demo     KLD_DEMO: both windows and the date control in use
"""
import re
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []


def fail(message):
    print(f"FAIL: {message}")
    failures.append(message)


def walk(accessible):
    yield accessible
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def wait_for(what, seconds=20):
    """The first true result of what(), polled until the time is up."""
    deadline = time.time() + seconds
    while True:
        result = what()
        if result or time.time() > deadline:
            return result
        time.sleep(0.2)


def find_app(name):
    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            if app is not None and app.name == name:
                return app
        return None

    return wait_for(look)


def find(root, role, name=None, only_showing=False):
    for accessible in walk(root):
        if accessible.getRole() == role and (name is None or accessible.name == name):
            if not only_showing or showing(accessible):
                return accessible
    return None


def do_action(accessible, action):
    actions = accessible.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) == action:
            actions.doAction(i)
            return True
    fail(f"{accessible.name!r} has no action {action!r}")
    return False


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


class DayList:
    """The date control's list as a reader finds it: the first child."""

    def __init__(self, combo):
        self.combo = combo

    def list(self):
        first = self.combo.getChildAtIndex(0) if self.combo.childCount else None
        return first if first is not None and first.getRole() == pyatspi.ROLE_LIST else None

    def items(self):
        days = self.list()
        return children(days) if days is not None else []

    def selected(self):
        return [i for i, item in enumerate(self.items())
                if item.getState().contains(pyatspi.STATE_SELECTED)]

    def check(self, count, chosen, when):
        """count items, only item chosen selected, and its text in the field."""
        ok = wait_for(lambda: len(self.items()) == count and self.selected() == [chosen], 10)
        items = self.items()
        print(f"{when}: {len(items)} items, selected {self.selected()}")
        if not ok:
            fail(f"{when}: the list does not hold {count} items with item {chosen} selected")
            return
        names = [item.name for item in items]
        if len(set(names)) != count or not all(names):
            fail(f"{when}: the items are not {count} named days: {names}")
        field = find(self.combo, pyatspi.ROLE_TEXT)
        if field is not None and text_of(field) != names[chosen]:
            fail(f"{when}: the field shows {text_of(field)!r}, the selected item is {names[chosen]!r}")


def check_embed():
    app = find_app("kalendo-embed")
    combo = app and find(app, pyatspi.ROLE_COMBO_BOX)
    if combo is None:
        sys.exit("no combo box of kalendo-embed on the AT-SPI bus")
    print(f"name {combo.name!r}, description {combo.description!r}")
    if combo.name != "Date":
        fail("the name is not the accessible name 'Date'")
    # The weekday and month names come from the locale; the form does not.
    if not re.fullmatch(r"\w+, \d{1,2} \w+ \d{1,4}", combo.description):
        fail("the description is not a date in words")
    if not combo.getState().contains(pyatspi.STATE_EDITABLE):
        fail("the combo box is not editable")
    # Ten days either side of today, today selected.
    DayList(combo).check(21, 10, "the dialog's list")


# The captions the demo's windows show, by role; a symbol such as ">>" at the
# end is no part of what is said.
INTRO_CAPTIONS = {
    pyatspi.ROLE_PUSH_BUTTON: ["Continue", "Exit"],
}
DEMO_CAPTIONS = {
    pyatspi.ROLE_PUSH_BUTTON: ["Exit", "Check/Display Date"],
    pyatspi.ROLE_CHECK_BOX: [
        "display weekday according to current setting of ShortDayNames",
        "immediately check for valid date on exit Kalendo1",
        "only selection from list possible",
    ],
    pyatspi.ROLE_PANEL: ["ShortDateFormat", "_DayScope", "_DefaultRelativeToday"],
    pyatspi.ROLE_RADIO_BUTTON: [
        "(current setting)", "mm-dd-yyyy", "dd.mm.yy", "dd.mm.yyyy",
        "14", "7", "2", "0",
        "0  (Today)", "1  (Tomorrow)", "-1  (Yesterday)", "-28  (4 weeks ago)",
    ],
}


def check_captions(window, captions, which):
    """Each shown control of these roles is named with one caption, whole."""
    for role, expected in captions.items():
        names = [a.name for a in walk(window) if a.getRole() == role and showing(a)]
        left = list(names)
        for caption in expected:
            # The longest name that holds the caption: "0" is inside many.
            holders = sorted((n for n in left if caption in n), key=len)
            exact = [n for n in holders if n == caption]
            if not holders:
                fail(f"{which}: no {role} named with its caption {caption!r} (names {names})")
                continue
            left.remove(exact[0] if exact else holders[0])
        if left:
            fail(f"{which}: {role} named without a caption of the window: {left}")
        print(f"{which}: {len(names)} shown {role} named {names}")


def moves_in_open_list(combo, days, chosen):
    """The open list announces the chosen day, then the next one on Down."""
    today, after = days.items()[chosen].name, days.items()[chosen + 1].name
    seen = []
    down, escape = 0xff54, 0xff1b  # keysyms

    def press(keysym):
        pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)

    def listen(event):
        if event.detail1 != 1 or event.source is None \
                or event.source.getRole() != pyatspi.ROLE_LIST_ITEM:
            return
        seen.append((event.type, event.source.name))
        if len(seen) == 1:
            press(down)  # the list is open: move on
        elif event.source.name == after and event.type.endswith("focused"):
            press(escape)
            pyatspi.Registry.stop()

    events = ["object:state-changed:focused", "object:state-changed:selected"]
    pyatspi.Registry.registerEventListener(listen, *events)
    do_action(combo, "ShowMenu")
    GLib.timeout_add_seconds(20, lambda: pyatspi.Registry.stop() or False)  # a guard only
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(listen, *events)
    print(f"events while the list was open: {seen}")
    if not seen or seen[0] != ("object:state-changed:focused", today):
        fail(f"opening the list did not announce {today!r} focused")
    if ("object:state-changed:focused", after) not in seen \
            or ("object:state-changed:selected", after) not in seen:
        fail(f"moving down in the open list did not announce {after!r} focused and selected")
    # Escape chose nothing: the list says so again.
    if not wait_for(lambda: days.selected() == [chosen], 10):
        fail(f"after Escape item {days.selected()} is selected, not the chosen day {chosen}")


def check_demo():
    app = find_app("KLD_DEMO")
    if app is None:
        sys.exit("KLD_DEMO is not on the AT-SPI bus")
    intro = wait_for(lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, "Continue", True)
                     and find(app, pyatspi.ROLE_FILLER, "Demo TKalendo", True))
    if not intro:
        sys.exit("the intro window did not appear")
    check_captions(intro, INTRO_CAPTIONS, "intro window")
    do_action(find(intro, pyatspi.ROLE_PUSH_BUTTON, "Continue"), "Press")

    combo = wait_for(lambda: find(app, pyatspi.ROLE_COMBO_BOX, "Date", True))
    if combo is None:
        sys.exit("the demo window with the date control did not appear")
    window = combo.parent
    if window.name != "Demo TKalendo":
        fail(f"the demo window is named {window.name!r}")
    check_captions(window, DEMO_CAPTIONS, "demo window")

    days = DayList(combo)
    days.check(15, 7, "at start")
    # _DayScope 14 rebuilds the list: 29 days, today in the middle.
    scope = find(window, pyatspi.ROLE_RADIO_BUTTON, "14")
    if scope is not None and do_action(scope, "Toggle"):
        days.check(29, 14, "after _DayScope 14")
        moves_in_open_list(combo, days, 14)


if len(sys.argv) > 1 and sys.argv[1] == "demo":
    check_demo()
else:
    check_embed()
sys.exit("; ".join(failures) if failures else 0)
