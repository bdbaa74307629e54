"""A GTK 4 window with one text entry, the way an application reads typed keys: each time Enter
is pressed in the entry, its text goes to standard output as one line and the entry is cleared;
every key press it sees goes to standard error ("key NAME"), after "ready" once it has the focus.

    python3 tests/im/gtk4_entry.py [TITLE]
"""
import sys

import gi

gi.require_version("Gtk", "4.0")
gi.require_version("Gdk", "4.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402


TITLE = sys.argv[1] if len(sys.argv) > 1 else "GTK 4 entry"


def on_key(_controller, keyval, _keycode, _state):
    print(f"key {Gdk.keyval_name(keyval)}", file=sys.stderr, flush=True)
    return False


def on_activate(entry):
    print(entry.get_text(), flush=True)
    entry.set_text("")


def on_focus(entry, _param):
    if entry.has_focus() or entry.get_focus_child() is not None:
        print("ready", file=sys.stderr, flush=True)


def build(app):
    window = Gtk.ApplicationWindow(application=app, title=TITLE)
    entry = Gtk.Entry()
    entry.connect("activate", on_activate)
    keys = Gtk.EventControllerKey()
    # Capture phase: the press is logged before the input method takes it.
    keys.set_propagation_phase(Gtk.PropagationPhase.CAPTURE)
    keys.connect("key-pressed", on_key)
    window.add_controller(keys)
    window.set_child(entry)
    window.connect("notify::is-active", lambda w, _p: w.is_active() and on_focus(entry, None))
    window.present()
    entry.grab_focus()


app = Gtk.Application(application_id=None, flags=0)
app.connect("activate", build)
GLib.set_prgname("gtk4-entry")
sys.exit(app.run([]))
