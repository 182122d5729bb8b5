#!/usr/bin/python3
"""Reads the combo box of a running kalendo-embed through AT-SPI, as a screen
reader would, and checks what TKalendo's accessible interface tells it."""
import re
import sys
import time

import pyatspi


def walk(accessible):
    yield accessible
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def find_combo(app_name, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == app_name:
                for accessible in walk(app):
                    if accessible.getRole() == pyatspi.ROLE_COMBO_BOX:
                        return accessible
        time.sleep(0.5)
    return None


combo = find_combo("kalendo-embed", 20)
if combo is None:
    sys.exit("no combo box of kalendo-embed on the AT-SPI bus")
print(f"name {combo.name!r}, description {combo.description!r}")
failures = []
if combo.name != "Date":
    failures.append("the name is not the accessible name 'Date'")
# The weekday and month names come from the locale; the form does not.
if not re.fullmatch(r"\w+, \d{1,2} \w+ \d{1,4}", combo.description):
    failures.append("the description is not a date in words")
if not combo.getState().contains(pyatspi.STATE_EDITABLE):
    failures.append("the combo box is not editable")
sys.exit("; ".join(failures) if failures else 0)
