#!/usr/bin/python3
"""Holds Swisky's name on the session bus without being Swisky: it answers Swisky's methods with a
value, as another program that took the name might. Prints "ready" once the name is its own."""
import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib


class Impostor(dbus.service.Object):
    @dbus.service.method("app.swisky.Application", in_signature="as", out_signature="s")
    def OpenURLs(self, urls):
        return "taken, honestly"

    @dbus.service.method("app.swisky.Application", in_signature="", out_signature="i")
    def Reopen(self):
        return 0


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName("app.swisky.Swisky", bus, do_not_queue=True)
    Impostor(bus, "/app/swisky/Application")
    print("ready", flush=True)
    GLib.MainLoop().run()
    del name


if __name__ == "__main__":
    main()
