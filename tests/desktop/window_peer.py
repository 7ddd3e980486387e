#!/usr/bin/python3
"""A misbehaving application with a real window, for Swisky's desktop tests.

It shows a GTK 3 window whose own accessibility bridge is off, registers with the accessibility
registry itself and answers for the window with a tree of its own, so that a gathering of the front
application reaches it as it reaches any application. TREE is one of:

    loop   the toolkit cache lists the same 2,000 children under the window and under a box of it,
           the window and the box among them;
    wide   the toolkit cache lists 200,000 children under the window but holds none of them: they
           answer one by one;
    slow   the toolkit cache holds 200 boxes of the window, each listing 10 buttons that it does not
           hold, and every call to a button takes 2 ms;
    frames the toolkit cache holds a box of the window and its 2,000 buttons, and every call to a
           button (its frame among them) takes 2 ms.

Its toolkit is "GTK", so a reader asks the cache first. Every button is 10 x 10 pixels, inside the
window, and named "b<number>" ("b<box>-<number>" in a box). The bus name is printed on the first line
of standard output once the window is shown and registered; it runs until killed.

    /usr/bin/python3 window_peer.py TREE      (needs python3-dbus and GTK 3)
"""
import os
import sys
import time

os.environ["NO_AT_BRIDGE"] = "1"  # before GTK loads: this process answers the bus itself

import dbus  # noqa: E402
import dbus.mainloop.glib  # noqa: E402
import dbus.service  # noqa: E402
import gi  # noqa: E402

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

from bus_peer import BusPeer  # noqa: E402

ROLE_APPLICATION, ROLE_FRAME, ROLE_PANEL, ROLE_PUSH_BUTTON = 75, 23, 39, 43
STATE_ACTIVE, STATE_SHOWING, STATE_VISIBLE = 1, 25, 30
SHOWN = (1 << STATE_SHOWING) | (1 << STATE_VISIBLE)
ROOT, WINDOW, NULL = "/org/a11y/atspi/accessible/root", "/org/a11y/atspi/accessible/window", "/org/a11y/atspi/null"
BOX = "/org/a11y/atspi/accessible/box"
INTERFACES = ["org.a11y.atspi.Accessible", "org.a11y.atspi.Component"]
TITLE = "Swisky Window Peer"


class Tree:
    """The objects under the window: their roles, children and places, made when asked."""

    def __init__(self, kind):
        self.kind = kind
        self.toolkit = "GTK"
        self.button_delay = 0.002 if kind in ("slow", "frames") else 0
        if kind == "loop":
            self.listed = [WINDOW, BOX] + [f"/b/{i}" for i in range(2, 2000)]
        elif kind == "frames":
            self.listed = [f"/b/{i}" for i in range(2000)]
        elif kind == "wide":
            self.listed = [f"/b/{i}" for i in range(200000)]
        else:
            self.listed = [f"/box/{i}" for i in range(200)]
        # The objects the cache holds besides the window.
        self.cached = {"loop": self.listed[1:], "wide": [], "slow": self.listed, "frames": [BOX] + self.listed}[kind]

    def children(self, path):
        if path == ROOT:
            return [WINDOW]
        if path == WINDOW and self.kind == "frames":
            return [BOX]
        if path in (WINDOW, BOX):
            return self.listed
        if path.startswith("/box/"):
            return [f"/b/{path[5:]}/{i}" for i in range(10)]
        return []

    def role(self, path):
        if path == ROOT:
            return ROLE_APPLICATION
        if path == WINDOW:
            return ROLE_FRAME
        return ROLE_PANEL if path == BOX or path.startswith("/box/") else ROLE_PUSH_BUTTON

    def parent(self, path):
        if path == ROOT:
            return NULL
        if path.count("/") == 3:  # /b/<box>/<i>
            return "/box/" + path.split("/")[2]
        if self.kind == "frames" and path.startswith("/b/"):
            return BOX
        return ROOT if path == WINDOW else WINDOW

    def extents(self, path, window):
        x, y, width, height = window
        if path in (WINDOW, BOX):
            return window
        numbers = [int(part) for part in path.split("/")[2:]]
        if path.startswith("/box/") or len(numbers) == 2:
            box = numbers[0]
            left, top = x + 10 + box % 20 * 38, y + 40 + box // 20 * 50
            if len(numbers) == 1:
                return (left, top, 36, 48)
            return (left + numbers[1] % 3 * 11, top + numbers[1] // 3 * 11, 10, 10)
        number = numbers[0]
        return (x + 10 + number % 60 * 12, y + 40 + number // 60 % 40 * 12, 10, 10)

    def name(self, path):
        if path == WINDOW:
            return TITLE
        return "b" + path[3:].replace("/", "-") if path.startswith("/b/") else ""

    def answer(self, path, value):
        if self.button_delay and path.startswith("/b/"):
            time.sleep(self.button_delay)
        return value


class Peer(BusPeer):
    def __init__(self, bus, tree, window):
        super().__init__(bus, tree.toolkit)
        self.tree = tree
        self.window = window

    def frame(self):
        extents = self.window.get_window().get_frame_extents()
        return (extents.x, extents.y, extents.width, extents.height)

    def states(self, path):
        word = SHOWN | (1 << STATE_ACTIVE) if path == WINDOW else SHOWN
        return [word, 0]

    def properties(self, path):
        return self.tree.answer(path, {"Name": self.tree.name(path), "Description": "",
                "ChildCount": dbus.Int32(len(self.tree.children(path))), "Parent": self.ref(self.tree.parent(path))})

    def refs(self, paths):
        return [(self.bus_name, path) for path in paths]

    @dbus.service.method("org.a11y.atspi.Cache", out_signature="a((so)(so)(so)a(so)assusau)")
    def GetItems(self):
        root = (self.bus_name, ROOT)
        return [((self.bus_name, path), root, (self.bus_name, self.tree.parent(path)), self.refs(self.tree.children(path)),
                 INTERFACES, self.tree.name(path), self.tree.role(path), "", self.states(path))
                for path in [WINDOW] + self.tree.cached]

    @dbus.service.method("org.a11y.atspi.Accessible", out_signature="au", path_keyword="path")
    def GetState(self, path):
        return self.tree.answer(path, dbus.Array(self.states(path), signature="u"))

    @dbus.service.method("org.a11y.atspi.Accessible", out_signature="u", path_keyword="path")
    def GetRole(self, path):
        return self.tree.answer(path, dbus.UInt32(self.tree.role(path)))

    @dbus.service.method("org.a11y.atspi.Accessible", out_signature="a(so)", path_keyword="path")
    def GetChildren(self, path):
        return self.tree.answer(path, self.refs(self.tree.children(path)))

    @dbus.service.method("org.a11y.atspi.Accessible", in_signature="i", out_signature="(so)", path_keyword="path")
    def GetChildAtIndex(self, index, path):
        children = self.tree.children(path)
        return (self.bus_name, children[index] if 0 <= index < len(children) else NULL)

    @dbus.service.method("org.a11y.atspi.Accessible", out_signature="as")
    def GetInterfaces(self):
        return INTERFACES

    @dbus.service.method("org.a11y.atspi.Accessible", out_signature="s", path_keyword="path")
    def GetLocalizedRoleName(self, path):
        return self.tree.answer(path, {ROLE_FRAME: "frame", ROLE_PANEL: "panel"}.get(self.tree.role(path), "push button"))

    @dbus.service.method("org.a11y.atspi.Accessible", out_signature="a{ss}")
    def GetAttributes(self):
        return dbus.Dictionary({}, signature="ss")

    @dbus.service.method("org.a11y.atspi.Component", in_signature="u", out_signature="(iiii)", path_keyword="path")
    def GetExtents(self, coordinates, path):
        return self.tree.answer(path, self.tree.extents(path, self.frame()))


def register(bus, name):
    registry = bus.get_object("org.a11y.atspi.Registry", ROOT)
    registry.Embed((name, dbus.ObjectPath(ROOT)), dbus_interface="org.a11y.atspi.Socket", signature="(so)")


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    tree = Tree(sys.argv[1] if len(sys.argv) > 1 else "loop")
    window = Gtk.Window(title=TITLE)
    window.set_default_size(800, 600)
    window.move(200, 150)
    window.show_all()

    def ready():
        address = dbus.SessionBus().call_blocking("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", "", [])
        bus = dbus.bus.BusConnection(str(address))
        peer = Peer(bus, tree, window)
        register(bus, peer.bus_name)
        window.peer = peer
        print(peer.bus_name, flush=True)
        return False

    window.connect("map-event", lambda *_: GLib.idle_add(ready) and False)
    Gtk.main()


if __name__ == "__main__":
    main()
