"""A stand-in for Fcitx 5 that answers its controller's calls but never leaves Chinese input: the
desktop where the switch to direct input is refused. Owns the name on the session bus of
$DBUS_SESSION_BUS_ADDRESS; prints "ready" once it does, and each call it got ("call NAME").

    python3 tests/im/refusing_fcitx5.py
"""
import sys

from gi.repository import Gio, GLib

INTERFACE = """<node><interface name="org.fcitx.Fcitx.Controller1">
<method name="State"><arg type="i" direction="out"/></method>
<method name="Activate"/><method name="Deactivate"/>
<method name="CurrentInputMethod"><arg type="s" direction="out"/></method>
</interface></node>"""
ACTIVE = 2


def on_call(_connection, _sender, _path, _interface, method, _parameters, invocation):
    print(f"call {method}", flush=True)
    if method == "State":
        invocation.return_value(GLib.Variant("(i)", (ACTIVE,)))
    elif method == "CurrentInputMethod":
        invocation.return_value(GLib.Variant("(s)", ("pinyin",)))
    else:
        invocation.return_value(None)


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    bus.register_object("/controller", node.interfaces[0], on_call, None, None)
    loop = GLib.MainLoop()
    Gio.bus_own_name_on_connection(bus, "org.fcitx.Fcitx5", Gio.BusNameOwnerFlags.NONE,
                                   lambda *_: print("ready", flush=True), lambda *_: loop.quit())
    loop.run()


if __name__ == "__main__":
    sys.exit(main())
