#!/usr/bin/python3
# Reads a program's accessible tree over AT-SPI as a screen reader does, for the end-to-end
# scripts. Debian's python3-pyatspi needs the system interpreter.
#   reader.py tree PID             every object: depth, role, name, description, key binding
#   reader.py cell PID NAME R C    the name of cell (R, C) of the table whose name starts with NAME
#   reader.py rows PID NAME        every row of that table, its cells' names joined by " | "
#   reader.py events PID SECONDS   the name and description changes the program sends meanwhile
#   reader.py text PID NAME        the text of the first object with text under the window NAME
# SPDX-License-Identifier: GPL-3.0-or-later
import sys

import pyatspi


def app_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def clean(text):
    return (text or "").replace("\n", "\\n").replace("\t", "\\t")


def key_binding(acc):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return ""
    return ";".join(clean(action.getKeyBinding(i)) for i in range(action.nActions))


def walk(acc, depth, out):
    role = acc.getRoleName()
    line = [str(depth), role, clean(acc.name), clean(acc.description)]
    if role == "table":
        table = acc.queryTable()
        line.append(f"{table.nRows}x{table.nColumns}")
        out.append("\t".join(line))
        return  # the cells are read one by one (cell, rows)
    line.append(key_binding(acc) if role == "menu item" else "")
    out.append("\t".join(line))
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out)


def find_table(acc, prefix):
    if acc.getRoleName() == "table" and (acc.name or "").startswith(prefix):
        return acc
    if acc.getRoleName() == "table":
        return None
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        found = find_table(child, prefix) if child is not None else None
        if found is not None:
            return found
    return None


def first_text(acc):
    try:
        text = acc.queryText()
        if text.characterCount > 0 and acc.getRoleName() not in ("push button", "frame", "filler"):
            return text.getText(0, -1)
    except NotImplementedError:
        pass
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        found = first_text(child) if child is not None else None
        if found is not None:
            return found
    return None


def main():
    command, pid = sys.argv[1], int(sys.argv[2])
    app = app_of(pid)
    if app is None:
        print(f"no accessible application with process {pid}", file=sys.stderr)
        return 1
    if command == "tree":
        out = []
        walk(app, 0, out)
        print("\n".join(out))
        return 0
    if command == "events":
        import threading
        from gi.repository import GLib

        def changed(event):
            try:
                if event.source.get_process_id() != pid:
                    return
                value = event.source.name if event.type.endswith("accessible-name") else event.source.description
                print(f"{event.type}\t{event.source.getRoleName()}\t{clean(value)}", flush=True)
            except Exception:
                pass

        pyatspi.Registry.registerEventListener(changed, "object:property-change:accessible-name",
                                               "object:property-change:accessible-description")
        threading.Timer(float(sys.argv[3]), pyatspi.Registry.stop).start()
        pyatspi.Registry.start()
        return 0
    if command == "text":
        window = next((app.getChildAtIndex(i) for i in range(app.childCount)
                       if (app.getChildAtIndex(i).name or "").startswith(sys.argv[3])), None)
        text = first_text(window) if window is not None else None
        if text is None:
            print(f"no text under a window named {sys.argv[3]}", file=sys.stderr)
            return 1
        print(clean(text))
        return 0
    table = find_table(app, sys.argv[3])
    if table is None:
        print(f"no table named {sys.argv[3]}", file=sys.stderr)
        return 1
    t = table.queryTable()
    if command == "cell":
        cell = t.getAccessibleAt(int(sys.argv[4]), int(sys.argv[5]))
        print(clean(cell.name) if cell is not None else "")
        return 0
    if command == "rows":
        for r in range(t.nRows):
            print(" | ".join(clean(t.getAccessibleAt(r, c).name) for c in range(t.nColumns)))
        return 0
    return 2


sys.exit(main())
