#!/usr/bin/python3
"""An application on the accessibility bus whose sheet makes its cells when asked, for Swisky's desktop tests.

Its one showing window holds a push button "Bold" and a showing table that manages its descendants and
counts 2^31 - 1 of them (its toolkit cache counts them as -1, as a GTK bridge does). Any query of the
table's members (GetChildren, the Collection queries) keeps the application busy for BUSY seconds, as
visiting every cell would, and it answers nothing else meanwhile. It reports TOOLKIT as its toolkit's
name ("GTK" makes a reader use the cache). Its bus name is printed on the first line of standard output
once it is ready; it runs until killed.

    /usr/bin/python3 sheet_peer.py [TOOLKIT [BUSY]]   (defaults "sheet" and 20; needs python3-dbus)
"""
import sys
import time

import dbus
import dbus.service

from bus_peer import BusPeer, serve

ROLE_FRAME, ROLE_PUSH_BUTTON, ROLE_TABLE = 23, 43, 55
STATE_SHOWING, STATE_VISIBLE, STATE_MANAGES_DESCENDANTS = 25, 30, 31
SHOWN = (1 << STATE_SHOWING) | (1 << STATE_VISIBLE)
WINDOW, BUTTON, TABLE = "/org/a11y/atspi/accessible/window", "/org/a11y/atspi/accessible/bold", "/org/a11y/atspi/accessible/sheet"
ROOT, NULL = "/org/a11y/atspi/accessible/root", "/org/a11y/atspi/null"
CELLS = 2**31 - 1
INTERFACES = ["org.a11y.atspi.Accessible", "org.a11y.atspi.Component"]
REFS = "a(so)"


def states(path):
    word = SHOWN | (1 << STATE_MANAGES_DESCENDANTS) if path == TABLE else SHOWN
    return dbus.Array([dbus.UInt32(word), dbus.UInt32(0)], signature="u")


class Peer(BusPeer):
    def __init__(self, bus, toolkit, busy):
        super().__init__(bus, toolkit)
        self.busy = busy

    def visit_every_cell(self):
        time.sleep(self.busy)

    def properties(self, path):
        names = {WINDOW: "Sheet", BUTTON: "Bold", TABLE: "Sheet Boats"}
        counts = {WINDOW: 2, TABLE: CELLS}
        return {"Name": names.get(path, ""), "Description": "", "ChildCount": dbus.Int32(counts.get(path, 0)),
                "Parent": self.ref(ROOT if path == WINDOW else WINDOW)}

    @dbus.service.method("org.a11y.atspi.Cache", out_signature="a((so)(so)(so)iiassusau)")
    def GetItems(self):
        root, window = (self.bus_name, ROOT), (self.bus_name, WINDOW)
        shown = [int(word) for word in states(WINDOW)]
        return [(window, root, root, 0, 2, INTERFACES, "Sheet", ROLE_FRAME, "", shown),
                ((self.bus_name, BUTTON), root, window, 0, 0, INTERFACES, "Bold", ROLE_PUSH_BUTTON, "", shown),
                ((self.bus_name, TABLE), root, window, 1, -1, INTERFACES, "Sheet Boats", ROLE_TABLE, "",
                 [int(word) for word in states(TABLE)])]

    @dbus.service.method("org.a11y.atspi.Accessible", out_signature="au", path_keyword="path")
    def GetState(self, path):
        return states(path)

    @dbus.service.method("org.a11y.atspi.Accessible", out_signature="u", path_keyword="path")
    def GetRole(self, path):
        return {WINDOW: ROLE_FRAME, TABLE: ROLE_TABLE}.get(path, ROLE_PUSH_BUTTON)

    @dbus.service.method("org.a11y.atspi.Accessible", out_signature=REFS, path_keyword="path")
    def GetChildren(self, path):
        if path == TABLE:
            self.visit_every_cell()
        return [self.ref(BUTTON), self.ref(TABLE)] if path == WINDOW else []

    @dbus.service.method("org.a11y.atspi.Accessible", in_signature="i", out_signature="(so)", path_keyword="path")
    def GetChildAtIndex(self, index, path):
        if path == WINDOW and 0 <= index < 2:
            return self.ref([BUTTON, TABLE][index])
        return self.ref(NULL)

    @dbus.service.method("org.a11y.atspi.Collection", in_signature="(aiia{ss}iaiiasib)uib", out_signature=REFS,
                         path_keyword="path")
    def GetMatches(self, rule, sort_by, count, traverse, path):
        if path == TABLE:
            self.visit_every_cell()
        return []

    @dbus.service.method("org.a11y.atspi.Collection", in_signature="o(aiia{ss}iaiiasib)uuib", out_signature=REFS,
                         path_keyword="path")
    def GetMatchesFrom(self, start, rule, sort_by, tree, count, traverse, path):
        if path == TABLE:
            self.visit_every_cell()
        return []

    @dbus.service.method("org.a11y.atspi.Accessible", out_signature="as")
    def GetInterfaces(self):
        return INTERFACES

    @dbus.service.method("org.a11y.atspi.Accessible", out_signature="s", path_keyword="path")
    def GetLocalizedRoleName(self, path):
        return {WINDOW: "frame", TABLE: "table"}.get(path, "push button")

    @dbus.service.method("org.a11y.atspi.Component", in_signature="u", out_signature="(iiii)", path_keyword="path")
    def GetExtents(self, coordinates, path):
        return {WINDOW: (0, 0, 800, 600), TABLE: (0, 100, 800, 500)}.get(path, (10, 10, 30, 30))


def main():
    toolkit = sys.argv[1] if len(sys.argv) > 1 else "sheet"
    busy = float(sys.argv[2]) if len(sys.argv) > 2 else 20
    serve(lambda bus: Peer(bus, toolkit, busy))


if __name__ == "__main__":
    main()
