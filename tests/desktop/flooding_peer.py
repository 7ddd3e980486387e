#!/usr/bin/python3
"""A misbehaving application on the accessibility bus, for Swisky's desktop tests.

Its one showing window has COUNT showing push buttons as children, and every way of asking for them
answers with the whole list: GetChildren, the Collection queries (whatever count they ask for) and
the toolkit cache. Every other object answers the way a live application's would: a showing, visible
push button of 10 x 10 pixels without children. It reports TOOLKIT as its toolkit's name ("GTK"
makes a reader use the cache). Its bus name is printed on the first line of standard output once it
is ready; it runs until killed.

    /usr/bin/python3 flooding_peer.py [COUNT [TOOLKIT]]   (defaults 20000 and "flood"; needs python3-dbus)
"""
import sys

import dbus
import dbus.service

from bus_peer import BusPeer, serve

ROLE_FRAME, ROLE_PUSH_BUTTON = 23, 43
STATE_SHOWING, STATE_VISIBLE = 25, 30
STATES = dbus.Array([dbus.UInt32((1 << STATE_SHOWING) | (1 << STATE_VISIBLE)), dbus.UInt32(0)], signature="u")
WINDOW, ROOT = "/org/a11y/atspi/accessible/window", "/org/a11y/atspi/accessible/root"
INTERFACES = dbus.Array(["org.a11y.atspi.Accessible", "org.a11y.atspi.Component"], signature="s")
REFS = "a(so)"


def child_refs(bus, count):
    # Plain tuples: dbus-python marshals them several times faster than its own types.
    return [(bus, f"/b/{i}") for i in range(count)]


def cache_items(bus, count):
    root, window = (bus, ROOT), (bus, WINDOW)
    interfaces, states = list(INTERFACES), [int(word) for word in STATES]
    items = [(window, root, root, 0, count, interfaces, "Flood", ROLE_FRAME, "", states)]
    items.extend(((bus, f"/b/{i}"), root, window, i, 0, interfaces, f"b{i}", ROLE_PUSH_BUTTON, "", states)
                 for i in range(count))
    return items


class Peer(BusPeer):
    def __init__(self, bus, count, toolkit):
        super().__init__(bus, toolkit)
        self.count = count
        self.children = child_refs(self.bus_name, count)
        # Built before it is ready: only a toolkit with a cache is asked for it.
        self.items = cache_items(self.bus_name, count) if toolkit.lower().startswith("gtk") else []

    def properties(self, path):
        window = path == WINDOW
        return {"Name": "Flood" if window else "b", "Description": "",
                "ChildCount": dbus.Int32(self.count if window else 0),
                "Parent": self.ref(ROOT if window else WINDOW)}

    @dbus.service.method("org.a11y.atspi.Cache", out_signature="a((so)(so)(so)iiassusau)")
    def GetItems(self):
        return self.items

    @dbus.service.method("org.a11y.atspi.Accessible", out_signature="au")
    def GetState(self):
        return STATES

    @dbus.service.method("org.a11y.atspi.Accessible", out_signature="u", path_keyword="path")
    def GetRole(self, path):
        return ROLE_FRAME if path == WINDOW else ROLE_PUSH_BUTTON

    @dbus.service.method("org.a11y.atspi.Accessible", out_signature=REFS, path_keyword="path")
    def GetChildren(self, path):
        return self.children if path == WINDOW else []

    @dbus.service.method("org.a11y.atspi.Accessible", in_signature="i", out_signature="(so)", path_keyword="path")
    def GetChildAtIndex(self, index, path):
        if path != WINDOW or not 0 <= index < self.count:
            return (self.bus_name, "/org/a11y/atspi/null")
        return self.children[index]

    # Asked for the showing children up to some count, it answers all of them.
    @dbus.service.method("org.a11y.atspi.Collection", in_signature="(aiia{ss}iaiiasib)uib", out_signature=REFS,
                         path_keyword="path")
    def GetMatches(self, rule, sort_by, count, traverse, path):
        return self.children if path == WINDOW else []

    # Asked for some siblings after a child, it answers all the children after it.
    @dbus.service.method("org.a11y.atspi.Collection", in_signature="o(aiia{ss}iaiiasib)uuib", out_signature=REFS,
                         path_keyword="path")
    def GetMatchesFrom(self, start, rule, sort_by, tree, count, traverse, path):
        if path != WINDOW or not start.startswith("/b/"):
            return []
        return self.children[int(start[3:]) + 1:]

    @dbus.service.method("org.a11y.atspi.Accessible", out_signature="as")
    def GetInterfaces(self):
        return INTERFACES

    @dbus.service.method("org.a11y.atspi.Accessible", out_signature="s")
    def GetLocalizedRoleName(self):
        return "push button"

    @dbus.service.method("org.a11y.atspi.Component", in_signature="u", out_signature="(iiii)", path_keyword="path")
    def GetExtents(self, coordinates, path):
        return (0, 0, 800, 600) if path == WINDOW else (0, 0, 10, 10)


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 20000
    toolkit = sys.argv[2] if len(sys.argv) > 2 else "flood"
    serve(lambda bus: Peer(bus, count, toolkit))


if __name__ == "__main__":
    main()
