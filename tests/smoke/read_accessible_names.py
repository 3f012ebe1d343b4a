#!/usr/bin/python3
"""Prints the name of every node of an application's accessibility tree, one a line, as a screen reader
reads them through AT-SPI.   read_accessible_names.py APP_NAME"""
import sys
import time

import pyatspi


def find_app(name, timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and (app.name or "").lower() == name.lower():
                return app
        time.sleep(0.3)
    return None


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    print(node.name)
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), depth + 1)


app = find_app(sys.argv[1])
if app is None:
    sys.exit(f"no application named {sys.argv[1]!r} on the accessibility bus")
walk(app)
