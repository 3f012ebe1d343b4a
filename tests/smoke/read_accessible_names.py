#!/usr/bin/python3
"""Prints the name of every node of an application's accessibility tree, one a line, as a screen reader
reads them through AT-SPI; with --roles each line is the node's role, a tab and its name.
   read_accessible_names.py [--roles] APP_NAME"""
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


def walk(node, with_roles, depth=0):
    if node is None or depth > 40:
        return
    print(f"{node.getRoleName()}\t{node.name}" if with_roles else node.name)
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), with_roles, depth + 1)


args = sys.argv[1:]
with_roles = "--roles" in args
if with_roles:
    args.remove("--roles")
app = find_app(args[0])
if app is None:
    sys.exit(f"no application named {args[0]!r} on the accessibility bus")
walk(app, with_roles)
