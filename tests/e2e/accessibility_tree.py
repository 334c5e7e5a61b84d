#!/usr/bin/python3
"""Reads the running editor through the desktop's accessibility interface (AT-SPI), as a
screen reader does, and checks what it finds: every button, check box, field and list is
named, the score tells its state and its step cursor and sends the changes of track, piano
key and step cursor as events, the current track's edit button reads as checked,
every menu command that a new song allows is enabled, and the keyboard reaches the tool
windows with F6.

usage: accessibility_tree.py WINDOW_ID
Exit status: 0 when all holds, 1 when something does not, 77 when pyatspi is missing.
"""
import subprocess
import sys
import time

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    print("SKIP: python3-pyatspi is not installed")
    sys.exit(77)

WINDOW = sys.argv[1]
failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text, file=sys.stderr)


def find_app(timeout):
    """The editor's application node on the bus, once it has registered."""
    end = time.time() + timeout
    while time.time() < end:
        try:
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.name == "Zymbala":
                    return app
        except Exception:  # the registry may still be starting
            pass
        time.sleep(0.5)
    return None


def nodes(node, depth=0):
    if node is None or depth > 30:
        return
    yield node
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from nodes(child, depth + 1)


def states(node):
    return node.getState()


def showing(node):
    return states(node).contains(pyatspi.STATE_SHOWING)


def enabled(node):
    s = states(node)
    return s.contains(pyatspi.STATE_ENABLED) and s.contains(pyatspi.STATE_SENSITIVE)


def focused(node):
    return states(node).contains(pyatspi.STATE_FOCUSED)


# The changes of the score's name and description as the bus sent them: (kind, the text
# then). Qt's event carries the object rather than the text, so the text is read on arrival.
score_news = []
NAME_CHANGE = "object:property-change:accessible-name"
DESCRIPTION_CHANGE = "object:property-change:accessible-description"


def on_change(event):
    try:
        source = event.source
        if source.getRole() == pyatspi.ROLE_CANVAS:
            text = source.description if event.type == DESCRIPTION_CHANGE else source.name
            score_news.append((event.type, text))
    except Exception:  # a source gone meanwhile
        pass


def pump():
    """Hands the events that came in to on_change."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def news_of(kind, test):
    return [text for k, text in score_news if k == kind and test(text)]


def wait_for(test, timeout=20.0):
    end = time.time() + timeout
    while time.time() < end:
        pump()
        try:
            value = test()
        except Exception:
            value = None
        if value:
            return value
        time.sleep(0.25)
    return None


def keys(*names, to_main=True):
    """Types `names`; to the main window, or (to_main=False) wherever the keyboard is."""
    if to_main:
        subprocess.run(["xdotool", "windowfocus", "--sync", WINDOW], check=False,
                       stderr=subprocess.DEVNULL)
    subprocess.run(["xdotool", "key", "--delay", "80"] + list(names), check=True)


NAMED_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LIST, pyatspi.ROLE_SLIDER, pyatspi.ROLE_SCROLL_BAR,
}

# What a new, empty song with nothing selected leaves disabled: the menus' headers, the
# empty recent entries, the unused curve items, the divider, Undo and Redo, and Zoom In at
# the largest zoom (the start-up zoom of a new settings file).
HEADERS = {
    "Export", "Recent Files", "Existing Notes Only", "Add Volume Events", "Current Track",
    "Melody Tracks", "Drum Tracks", "Note: Will remove notes that won't fit into new resolution",
    "View", "Window Dialog", "Operations", "Environment",
}
DISABLED = HEADERS | {"Undo", "Redo", "|", "Zoom In"}


def item_text(name):
    return name.split("\t")[0].strip()


def allowed_disabled(name):
    text = item_text(name)
    return text in DISABLED or text.endswith("(none)")


def tool_window(app, name):
    for n in nodes(app):
        if n.name == name and n.getRole() in (pyatspi.ROLE_FILLER, pyatspi.ROLE_FRAME,
                                              pyatspi.ROLE_WINDOW, pyatspi.ROLE_PANEL):
            return n
    return None


def score_of(app):
    for n in nodes(app):
        if n.getRole() == pyatspi.ROLE_CANVAS:
            return n
    return None


def focused_name(app):
    for n in nodes(app):
        if focused(n) and n.getRole() in NAMED_ROLES | {pyatspi.ROLE_CANVAS}:
            return n.name
    return None


def main():
    app = find_app(90)
    if app is None:
        fail("the editor never appeared on the accessibility bus")
        return
    # The tree is complete once the three tool windows and the score are there.
    ready = wait_for(lambda: all(tool_window(app, w) for w in
                                 ("Player bar", "Track bar", "Edit toolbar")) and score_of(app),
                     60)
    if not ready:
        fail("the tool windows or the score never showed in the tree")
        return

    counted = 0
    for n in nodes(app):
        role = n.getRole()
        if role in NAMED_ROLES and showing(n):
            counted += 1
            if not n.name.strip():
                fail("a %s without a name under '%s'" % (n.getRoleName(), n.parent.name))
        if role in (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM) and n.name.strip():
            if not enabled(n) and not allowed_disabled(n.name):
                fail("the menu command '%s' is disabled" % item_text(n.name))
            # A menu bar's entry opens a menu of the same name as a header: only headers count.
            opens_menu = n.childCount > 0 or n.parent.getRole() == pyatspi.ROLE_MENU_BAR
            if enabled(n) and item_text(n.name) in HEADERS and not opens_menu:
                fail("the menu header '%s' can be chosen" % item_text(n.name))
    if counted < 60:
        fail("only %d named controls found: the tool windows are missing" % counted)

    player = tool_window(app, "Player bar")
    play = [n for n in nodes(player) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Play"]
    if not play:
        fail("the player bar has no button named Play")
    elif "F5" not in play[0].description:
        fail("Play does not tell its key: '%s'" % play[0].description)

    score = score_of(app)
    if score.name != "Score" and not score.name.startswith("Score, "):
        fail("the score is named '%s'" % score.name)
    if not score.description.startswith("Track 1, view at measure 0 step 0"):
        fail("the score tells '%s'" % score.description)
    hint = [n for n in nodes(app) if n.getRole() == pyatspi.ROLE_LABEL and
            n.name.startswith("New song: click the score") and showing(n)]
    if not hint:
        fail("a new song shows no hint in the status line")

    # The track key 3: the score tells the new track, and says so as it changes.
    pyatspi.Registry.registerEventListener(on_change, NAME_CHANGE, DESCRIPTION_CHANGE)
    pump()
    keys("3")
    if not wait_for(lambda: score_of(app).description.startswith("Track 3,")):
        fail("after key 3 the score tells '%s'" % score_of(app).description)
    if not wait_for(lambda: score_of(app).name == "Score, Track 3"):
        fail("the change of track was not announced: '%s'" % score_of(app).name)
    if not wait_for(lambda: news_of(NAME_CHANGE, lambda t: t == "Score, Track 3")):
        fail("no event told the change of track: %s" % score_news)
    if not wait_for(lambda: news_of(DESCRIPTION_CHANGE, lambda t: t.startswith("Track 3,"))):
        fail("no event told the new description: %s" % score_news)

    # The current track's edit button is pressed, and says so.
    track_bar = tool_window(app, "Track bar")
    edit = {n.name: states(n).contains(pyatspi.STATE_CHECKED) for n in nodes(track_bar)
            if n.name.startswith("Edit track ")}
    if not edit.get("Edit track 3") or any(v for k, v in edit.items() if k != "Edit track 3"):
        fail("the edit buttons read as checked: %s" % edit)

    # A piano key is told with its note, each time it is played; with Step Input on each
    # writes a note at the step cursor, which moves on and is told.
    if "step 0: no note" not in score_of(app).description:
        fail("the score does not tell its step cursor: '%s'" % score_of(app).description)
    keys("z", "z")
    played = lambda: news_of(NAME_CHANGE, lambda t: " on track 3" in t)
    if not wait_for(lambda: len(played()) >= 2, 5):
        fail("the piano key twice was told %d times: %s" % (len(played()), score_news))
    if not wait_for(lambda: "step 2: no note" in score_of(app).description):
        fail("after two notes the score tells '%s'" % score_of(app).description)
    keys("minus")
    if not wait_for(lambda: news_of(NAME_CHANGE, lambda t: t == "Score, step 1: A3, length 1")):
        fail("the step cursor's move back was not told: %s" % score_news)

    # F6 through the tool windows: the keyboard lands on each one's first control.
    # Only the first goes to the main window: F6 is then the tool window's to pass on.
    for i, expected in enumerate(("Stop and go to the start of the song", "Edit track 1",
                                  "Select 1 measure of the current track")):
        keys("F6", to_main=i == 0)
        if not wait_for(lambda: focused_name(app) == expected):
            fail("F6 did not reach '%s' (focus on '%s')" % (expected, focused_name(app)))
    keys("F6", to_main=False)
    if not wait_for(lambda: focused_name(app) and focused_name(app).startswith("Score")):
        fail("F6 did not come back to the score (focus on '%s')" % focused_name(app))

    # During playback the menus refuse their commands; Stop brings them back.
    keys("F5")
    if not wait_for(lambda: "playing measure" in score_of(app).description):
        fail("during playback the score tells '%s'" % score_of(app).description)
    keys("F5")
    if not wait_for(lambda: "playing" not in score_of(app).description):
        fail("after Stop the score tells '%s'" % score_of(app).description)


main()
if failures:
    sys.exit(1)
print("PASS: the accessible tree names every control")
