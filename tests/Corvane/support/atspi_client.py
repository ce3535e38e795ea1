"""A small assistive-technology client over the accessibility bus (AT-SPI), for the desktop
session tests. Run it with Debian's python3, which has pyatspi. Each command looks for up to
ten seconds and prints one line on success; it exits with status 1 and says why otherwise.

    enable                      turns accessibility on for the session, as a screen reader does
    press APP ROLE NAME         does the first action of APP's object with that role and name
    showing APP ROLE NAME       waits until APP shows an object with that role and name
    checked APP NAME            names the checked children of APP's object NAME
    act APP ROLE NAME ACTION    does the action named ACTION of APP's object with that role and name
    settext APP ROLE NAME TEXT  sets the text of APP's editable object with that role and name
    named APP ROLE PREFIX       names APP's first object whose name starts so, which has that role
    markup APP                  names APP's showing objects whose description holds "<"
"""

import sys
import time

import pyatspi
from gi.repository import Gio, GLib

PATIENCE = 10.0


def wait_for(look, what):
    deadline = time.monotonic() + PATIENCE
    while True:
        found = look()
        if found is not None:
            return found
        if time.monotonic() > deadline:
            sys.exit(f"not found within {PATIENCE:.0f} s: {what}")
        time.sleep(0.1)


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == name:
            return app
    return None


def descendant(app_name, matches):
    app = application(app_name)
    if app is None:
        return None
    return pyatspi.findDescendant(app, matches, breadth_first=True)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def enable():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, -1, None)
    print("enabled")


def press(app_name, role, name):
    target = wait_for(lambda: descendant(app_name, lambda a: a.getRoleName() == role and a.name == name),
                      f"{role} '{name}' in {app_name}")
    actions = target.queryAction()
    if actions.nActions == 0:
        sys.exit(f"{role} '{name}' has no action")
    action = actions.getName(0)
    if not actions.doAction(0):
        sys.exit(f"{role} '{name}' refused its action '{action}'")
    print(f"pressed {role} '{name}' through '{action}'")


def wait_showing(app_name, role, name):
    wait_for(lambda: descendant(app_name, lambda a: a.getRoleName() == role and a.name == name and showing(a)),
             f"{role} '{name}' showing in {app_name}")
    print(f"showing {role} '{name}'")


def checked(app_name, name):
    control = wait_for(lambda: descendant(app_name, lambda a: a.name == name and a.childCount > 0),
                       f"'{name}' in {app_name}")
    chosen = [control.getChildAtIndex(i) for i in range(control.childCount)]
    chosen = [child.name for child in chosen if child.getState().contains(pyatspi.STATE_CHECKED)]
    print(f"{control.getRoleName()} '{name}' checked: {', '.join(chosen)}")


def act(app_name, role, name, action):
    target = wait_for(lambda: descendant(app_name, lambda a: a.getRoleName() == role and a.name == name),
                      f"{role} '{name}' in {app_name}")
    actions = target.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if action not in names:
        sys.exit(f"{role} '{name}' has no action '{action}', only {names}")
    if not actions.doAction(names.index(action)):
        sys.exit(f"{role} '{name}' refused its action '{action}'")
    print(f"did '{action}' on {role} '{name}'")


def settext(app_name, role, name, text):
    target = wait_for(lambda: descendant(app_name, lambda a: a.getRoleName() == role and a.name == name),
                      f"{role} '{name}' in {app_name}")
    if not target.queryEditableText().setTextContents(text):
        sys.exit(f"{role} '{name}' refused the text '{text}'")
    print(f"set {role} '{name}' to '{text}'")


def named(app_name, role, prefix):
    found = wait_for(lambda: descendant(app_name, lambda a: a.name.startswith(prefix)), f"'{prefix}...' in {app_name}")
    if found.getRoleName() != role:
        sys.exit(f"'{found.name}' reads as a {found.getRoleName()}, not as a {role}")
    print(f"{role} '{found.name}'")


def markup(app_name):
    app = wait_for(lambda: application(app_name), f"application {app_name}")
    marked = pyatspi.findAllDescendants(app, lambda a: showing(a) and "<" in (a.description or ""))
    print("marked: " + "; ".join(f"{a.getRoleName()} '{a.name}': {a.description}" for a in marked)
          if marked else "no markup")


COMMANDS = {"enable": (enable, 0), "press": (press, 3), "showing": (wait_showing, 3), "checked": (checked, 2),
            "act": (act, 4), "settext": (settext, 4), "named": (named, 3), "markup": (markup, 1)}

if __name__ == "__main__":
    command = COMMANDS.get(sys.argv[1] if len(sys.argv) > 1 else "")
    if command is None or len(sys.argv) != 2 + command[1]:
        sys.exit(__doc__)
    command[0](*sys.argv[2:])
