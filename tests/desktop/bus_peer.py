"""What the desktop tests' own applications on the accessibility bus share: properties answered from
one table per object, and the start that prints the peer's bus name once it is ready."""
import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib


class BusPeer(dbus.service.FallbackObject):
    """Answers every object path; a subclass gives each object's properties in `properties(path)`."""

    def __init__(self, bus, toolkit):
        super().__init__(bus, "/")
        self.bus_name = bus.get_unique_name()
        self.toolkit = toolkit

    def ref(self, path):
        return dbus.Struct((self.bus_name, dbus.ObjectPath(path)), signature="so")

    def properties(self, path):
        raise NotImplementedError

    @dbus.service.method("org.freedesktop.DBus.Properties", in_signature="ss", out_signature="v", path_keyword="path")
    def Get(self, interface, name, path):
        values = dict(self.properties(path), ToolkitName=self.toolkit, Version="3.24")
        if name not in values:
            raise dbus.exceptions.DBusException("no such property", name="org.freedesktop.DBus.Error.UnknownProperty")
        return values[name]

    @dbus.service.method("org.freedesktop.DBus.Properties", in_signature="s", out_signature="a{sv}", path_keyword="path")
    def GetAll(self, interface, path):
        return self.properties(path)


def serve(make_peer):
    """Puts the peer made by make_peer(bus) on the accessibility bus, prints its name and runs until killed."""
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    address = dbus.SessionBus().call_blocking("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", "", [])
    peer = make_peer(dbus.bus.BusConnection(str(address)))
    print(peer.bus_name, flush=True)
    GLib.MainLoop().run()
