#!/usr/bin/python3
"""A small GTK 3 window with the common controls, for Swisky's desktop tests.

Every activation (button clicked, check box or radio button toggled, link or menu item activated, Return in
the entry, the entry taking the focus, text selected in the entry, and a scroll over the notes) is appended to the activation log as a line "<kind> <label>" and flushed at once, so a test sees
that a click landed. With --geometry, the screen frame of every labelled control ("<label>\\t<x> <y> <w> <h>",
top-left origin, in pixels) is written to that file once the window is on screen, so a test can aim at them.

    /usr/bin/python3 sample_app.py [--geometry FILE] [LOG]     (LOG defaults to $SWISKY_SAMPLE_LOG)
"""
import argparse
import os

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

TITLE = "Swisky Sample"
POSITION = (100, 100)
SIZE = (900, 700)


class ActivationLog:
    def __init__(self, path):
        self.path = path

    def record(self, kind, label):
        if not self.path:
            return
        with open(self.path, "a", encoding="utf-8") as log:
            log.write(f"{kind} {label}\n")
            log.flush()


class SampleWindow(Gtk.Window):
    def __init__(self, log, geometry_path):
        super().__init__(title=TITLE)
        self.log = log
        self.geometry_path = geometry_path
        self.labelled = {}
        self.set_default_size(*SIZE)
        self.move(*POSITION)
        self.connect("destroy", Gtk.main_quit)
        self.connect("notify::is-active", lambda window, _: self.log.record("active", str(window.is_active())))

        box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=8)
        box.pack_start(self.make_menu_bar(), False, False, 0)
        content = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=8, margin=12)
        for row in (self.make_buttons(), self.make_choices(), self.make_entry()):
            content.pack_start(row, False, False, 0)
        content.pack_start(self.make_text_view(), True, True, 0)
        content.pack_start(self.make_table(), True, True, 0)
        box.pack_start(content, True, True, 0)
        self.add(box)
        self.connect("configure-event", lambda *_: self.schedule_geometry())

    def remember(self, label, widget):
        self.labelled[label] = widget
        return widget

    def make_menu_bar(self):
        bar = Gtk.MenuBar()
        for title, items in (("File", ("New", "Save As")), ("Edit", ("Copy", "Paste"))):
            top = self.remember(title, Gtk.MenuItem(label=title))
            menu = Gtk.Menu()
            for name in items:
                item = Gtk.MenuItem(label=name)
                item.connect("activate", lambda _, n=name: self.log.record("menu", n))
                menu.append(item)
            top.set_submenu(menu)
            bar.append(top)
        return bar

    def make_buttons(self):
        row = Gtk.Box(spacing=8)
        for name in ("Save", "Open"):
            button = self.remember(name, Gtk.Button(label=name))
            button.connect("clicked", lambda _, n=name: self.log.record("button", n))
            row.pack_start(button, False, False, 0)
        link = self.remember("Swisky Website", Gtk.LinkButton(uri="https://swisky.invalid/", label="Swisky Website"))
        link.connect("activate-link", self.on_link)
        row.pack_start(link, False, False, 0)
        return row

    def on_link(self, link):
        self.log.record("link", link.get_label())
        return True  # handled: nothing is opened

    def make_choices(self):
        row = Gtk.Box(spacing=8)
        check = self.remember("Remember Me", Gtk.CheckButton(label="Remember Me"))
        check.connect("toggled", lambda b: self.log.record("toggled", b.get_label()))
        row.pack_start(check, False, False, 0)
        group = None
        for name in ("Small", "Medium", "Large"):
            radio = self.remember(name, Gtk.RadioButton.new_with_label_from_widget(group, name))
            group = group or radio
            radio.connect("toggled", self.on_radio)
            row.pack_start(radio, False, False, 0)
        return row

    def on_radio(self, radio):
        if radio.get_active():
            self.log.record("radio", radio.get_label())

    def make_entry(self):
        row = Gtk.Box(spacing=8)
        row.pack_start(Gtk.Label(label="Name:"), False, False, 0)
        entry = self.remember("Name", Gtk.Entry(text="Hello Swisky"))
        entry.connect("activate", lambda e: self.log.record("entry", e.get_text()))
        entry.connect("focus-in-event", lambda *_: self.log.record("focus", "Name"))
        entry.connect("notify::selection-bound", self.on_selection)
        entry.connect("changed", lambda e: self.log.record("text", e.get_text()))
        row.pack_start(entry, True, True, 0)
        return row

    def on_selection(self, entry, _):
        bounds = entry.get_selection_bounds()
        if bounds:
            self.log.record("selected", entry.get_chars(*bounds))

    def make_text_view(self):
        scrolled = Gtk.ScrolledWindow(min_content_height=120)
        view = self.remember("Notes", Gtk.TextView())
        view.get_buffer().set_text("First line of notes\nSecond line\nThird line")
        view.add_events(Gdk.EventMask.SCROLL_MASK | Gdk.EventMask.SMOOTH_SCROLL_MASK)
        view.connect("scroll-event", self.on_scroll)
        scrolled.add(view)
        return scrolled

    def on_scroll(self, _view, _event):
        self.log.record("scroll", "Notes")
        return False  # the scrolled window still scrolls

    def make_table(self):
        store = Gtk.ListStore(str, int)
        for name, size in (("alpha.txt", 12), ("beta.png", 2048), ("gamma.pdf", 512), ("delta.md", 3)):
            store.append([name, size])
        table = self.remember("Files", Gtk.TreeView(model=store))
        for index, heading in enumerate(("Name", "Size")):
            table.append_column(Gtk.TreeViewColumn(heading, Gtk.CellRendererText(), text=index))
        scrolled = Gtk.ScrolledWindow(min_content_height=120)
        scrolled.add(table)
        return scrolled

    def schedule_geometry(self):
        if self.geometry_path:
            GLib.timeout_add(100, self.write_geometry)
        return False

    def write_geometry(self):
        window = self.get_window()
        if window is None:
            return False
        _, origin_x, origin_y = window.get_origin()
        lines = [f"window\t{origin_x} {origin_y} {self.get_allocated_width()} {self.get_allocated_height()}"]
        for label, widget in self.labelled.items():
            position = widget.translate_coordinates(self, 0, 0)
            if not position:
                continue
            x, y = position[-2:]
            alloc = widget.get_allocation()
            lines.append(f"{label}\t{origin_x + x} {origin_y + y} {alloc.width} {alloc.height}")
        partial = self.geometry_path + ".partial"
        with open(partial, "w", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n")
        os.replace(partial, self.geometry_path)  # readers never see half a file
        return False


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("log", nargs="?", default=os.environ.get("SWISKY_SAMPLE_LOG"))
    parser.add_argument("--geometry")
    args = parser.parse_args()
    GLib.set_prgname("swisky-sample")
    Gdk.set_program_class("Swisky-Sample")
    window = SampleWindow(ActivationLog(args.log), args.geometry)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
