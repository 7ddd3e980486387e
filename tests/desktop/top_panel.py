#!/usr/bin/python3
"""A top panel for the desktop tests: a dock window along the top edge of the screen, as desktop
panels are, so that the window list shows a status-layer window."""
import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402


def main():
    window = Gtk.Window(title="Swisky Test Panel")
    window.set_type_hint(Gdk.WindowTypeHint.DOCK)
    window.set_decorated(False)
    window.move(0, 0)
    window.set_default_size(Gdk.Screen.get_default().get_width(), 24)
    window.add(Gtk.Label(label="panel"))
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
