#!/usr/bin/python3
"""A misbehaving application on the accessibility bus, for Swisky's desktop tests.

Its toolkit cache answers with one showing window that lists COUNT showing push buttons as its
children; every other object answers the way a live application's would: a showing, visible push
button of 10 x 10 pixels without children. Its bus name is printed on the first line of standard
output once it is ready; it runs until killed.

    /usr/bin/python3 flooding_peer.py [COUNT]     (COUNT defaults to 20000; needs python3-dbus)
"""
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

ROLE_FRAME, ROLE_PUSH_BUTTON = 23, 43
STATE_SHOWING, STATE_VISIBLE = 25, 30
STATES = dbus.Array([dbus.UInt32((1 << STATE_SHOWING) | (1 << STATE_VISIBLE)), dbus.UInt32(0)], signature="u")
WINDOW, ROOT = "/org/a11y/atspi/accessible/window", "/org/a11y/atspi/accessible/root"
INTERFACES = dbus.Array(["org.a11y.atspi.Accessible", "org.a11y.atspi.Component"], signature="s")


def cache_items(bus, count):
    def ref(path):
        return dbus.Struct((bus, dbus.ObjectPath(path)), signature="so")

    root, window = ref(ROOT), ref(WINDOW)
    items = [dbus.Struct((window, root, root, 0, count, INTERFACES, "Flood", dbus.UInt32(ROLE_FRAME), "", STATES))]
    button = dbus.UInt32(ROLE_PUSH_BUTTON)
    for i in range(count):
        items.append(dbus.Struct((ref(f"/b/{i}"), root, window, i, 0, INTERFACES, f"b{i}", button, "", STATES)))
    return dbus.Array(items, signature="((so)(so)(so)iiassusau)")


class Peer(dbus.service.FallbackObject):
    def __init__(self, bus, items):
        super().__init__(bus, "/")
        self.bus_name = bus.get_unique_name()
        self.items = items

    @dbus.service.method("org.a11y.atspi.Cache", out_signature="a((so)(so)(so)iiassusau)")
    def GetItems(self):
        return self.items

    @dbus.service.method("org.freedesktop.DBus.Properties", in_signature="ss", out_signature="v", path_keyword="path")
    def Get(self, interface, name, path):
        parent = ROOT if path == WINDOW else WINDOW
        values = {"ToolkitName": "flood", "Name": "b", "Description": "", "ChildCount": dbus.Int32(0),
                  "Parent": dbus.Struct((self.bus_name, dbus.ObjectPath(parent)), signature="so")}
        if name not in values:
            raise dbus.exceptions.DBusException("no such property", name="org.freedesktop.DBus.Error.UnknownProperty")
        return values[name]

    @dbus.service.method("org.freedesktop.DBus.Properties", in_signature="s", out_signature="a{sv}", path_keyword="path")
    def GetAll(self, interface, path):
        parent = ROOT if path == WINDOW else WINDOW
        return {"Name": "b", "Description": "", "ChildCount": dbus.Int32(0),
                "Parent": dbus.Struct((self.bus_name, dbus.ObjectPath(parent)), signature="so")}

    @dbus.service.method("org.a11y.atspi.Accessible", out_signature="au")
    def GetState(self):
        return STATES

    @dbus.service.method("org.a11y.atspi.Accessible", out_signature="u")
    def GetRole(self):
        return ROLE_PUSH_BUTTON

    @dbus.service.method("org.a11y.atspi.Accessible", out_signature="a(so)")
    def GetChildren(self):
        return dbus.Array([], signature="(so)")

    @dbus.service.method("org.a11y.atspi.Accessible", out_signature="as")
    def GetInterfaces(self):
        return INTERFACES

    @dbus.service.method("org.a11y.atspi.Accessible", out_signature="s")
    def GetLocalizedRoleName(self):
        return "push button"

    @dbus.service.method("org.a11y.atspi.Component", in_signature="u", out_signature="(iiii)")
    def GetExtents(self, coordinates):
        return (0, 0, 10, 10)


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 20000
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    address = dbus.SessionBus().call_blocking("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", "", [])
    bus = dbus.bus.BusConnection(str(address))
    name = bus.get_unique_name()
    peer = Peer(bus, cache_items(name, count))
    print(peer.bus_name, flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
