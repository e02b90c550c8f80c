#!/usr/bin/python3
"""What a screen reader gets from the running program over the accessibility
bus: the names and shortcuts of the tool bar, the menus and the index, and the
page's text, with the verse a goto lands on.

Run by accessibility.sh, which gives it a session bus and an X server of its
own. Arguments: the program, and the scripture data the pages are made from.
"""

import json
import warnings
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

import gi

gi.require_version("Atspi", "2.0")
# pyatspi calls libatspi's older names; the warnings say nothing about the program.
warnings.filterwarnings("ignore", category=DeprecationWarning)
from gi.repository import Gio, GLib  # noqa: E402

PROGRAM = None
SCRIPTURE = None
# Generous for a loaded machine; every wait polls and ends as soon as it can.
DEADLINE_SECONDS = 60


def enable_accessibility():
    """Says on the session bus what a desktop with a screen reader says."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, -1, None)


enable_accessibility()
import pyatspi  # noqa: E402  (after the bus is switched on, as a screen reader starts)

EVENTS = []


def on_event(event):
    EVENTS.append(event)


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(what, probe, seconds=DEADLINE_SECONDS):
    end = time.monotonic() + seconds
    while True:
        pump()
        try:
            found = probe()
        except GLib.Error:
            found = None  # a node went away while it was read
        if found:
            return found
        if time.monotonic() > end:
            raise AssertionError("no %s within %d s" % (what, seconds))
        time.sleep(0.05)


def children(node):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield child


def descendants(node, into_pages=False):
    """node and everything below it, depth first; the page's own tree only
    when asked, for it is large."""
    stack = [node]
    while stack:
        current = stack.pop()
        yield current
        if current.getRoleName() == "document web" and current is not node and not into_pages:
            continue
        stack.extend(reversed(list(children(current))))


def find(root, role, name=None, **kwargs):
    for node in descendants(root, **kwargs):
        if node.getRoleName() == role and (name is None or node.name == name):
            return node
    return None


def key_binding(node):
    """The shortcut of the node's first action, as a screen reader reads it."""
    return node.queryAction().getKeyBinding(0)


def press(node, action_name):
    actions = node.queryAction()
    names = [actions.getName(index) for index in range(actions.nActions)]
    actions.doAction(names.index(action_name))


def collapsed(text):
    return re.sub(r"\s+", " ", text).strip()


def page_text(document):
    """Every name in the page's tree, as a screen reader may read them."""
    return collapsed(" ".join(node.name for node in descendants(document, into_pages=True)))


# The data's Arabic writes some marks with code points its own font reads
# otherwise than Unicode; the pages carry each mark's own code point, and a
# screen reader reads that.
PRINTED_MARKS = str.maketrans({"\u065e": "\u08f1", "\u0657": "\u08f0", "\u0656": "\u08f2",
                               "\u2009": "\u0640"})


def scripture_verse(chapter, verse):
    with open(os.path.join(SCRIPTURE, "dist", "quran_en.json"), encoding="utf-8") as data:
        entry = json.load(data)[chapter - 1]["verses"][verse - 1]
    return collapsed(entry["text"].translate(PRINTED_MARKS)), collapsed(entry["translation"])


class ScreenReaderView(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.home = tempfile.TemporaryDirectory()
        environment = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_DATA_HOME=cls.home.name,
                           XDG_CONFIG_HOME=cls.home.name)
        # Qt must find the bus switched on by itself, as it does on a desktop.
        environment.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        environment.pop("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", None)
        for kind in ("object:state-changed:focused", "focus:"):
            pyatspi.Registry.registerEventListener(on_event, kind)
        cls.started = time.monotonic()
        cls.program = subprocess.Popen([PROGRAM], env=environment, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        try:
            cls.application = wait_for("program on the accessibility bus", cls.running_application)
            cls.window = wait_for("main window", lambda: find(cls.application, "frame",
                                                               "Velmora - English Translated."))
            cls.toolbar = find(cls.window, "tool bar")
            # The home page, read before any test moves on from it; a page
            # read as empty fails its own test only.
            try:
                cls.home_page = page_text(wait_for("home page text in the page view",
                                                   lambda: (d := find(cls.window, "document web")) and d.childCount and d))
            except AssertionError as failure:
                cls.home_page = str(failure)
            # Shortly after it shows, the window selects the home row of its
            # own (and shows the home page again); a goto before that would
            # be undone.
            wait_for("home row selected", cls.home_row_selected)
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def home_row_selected(cls):
        index = find(cls.window, "tree")
        cells = [cell for cell in children(index) if cell.getRoleName() == "table cell"]
        return bool(cells) and cells[0].getState().contains(pyatspi.STATE_SELECTED)

    @classmethod
    def running_application(cls):
        desktop = pyatspi.Registry.getDesktop(0)
        for application in children(desktop):
            if application.get_process_id() == cls.program.pid:
                return application
        return None

    @classmethod
    def tearDownClass(cls):
        cls.program.terminate()
        try:
            cls.program.wait(10)
        except subprocess.TimeoutExpired:
            cls.program.kill()
            cls.program.wait()
        cls.home.cleanup()

    def document(self):
        return find(self.window, "document web")

    def test_home_page_text_is_read(self):
        for part in ("This is the Book about which there is no doubt", "[2:2]", "Please Note"):
            self.assertIn(part, self.home_page)

    def test_tool_bar_buttons_read_their_own_shortcuts(self):
        # Alt+H goes to Home, the first button from the left that underlines H.
        expected = [("push button", "Home", "Alt+H"), ("push button", "Back", "Alt+B"),
                    ("push button", "Forward", "Alt+F"), ("check box", "Chapters", "Alt+C"),
                    ("push button", "Search", "Alt+S"), ("push button", "Information", "Alt+I"),
                    ("push button", "Goto", "Alt+G"), ("push button", "Help", "")]
        for role, name, shortcut in expected:
            with self.subTest(button=name):
                button = find(self.toolbar, role, name)
                self.assertIsNotNone(button, "no %s named %r on the tool bar" % (role, name))
                self.assertEqual(key_binding(button), shortcut)

    def test_index_close_button_says_what_it_does(self):
        button = find(self.window, "push button", "Close index")
        self.assertIsNotNone(button, "the index's close button is not named Close index")
        self.assertEqual(key_binding(button), "")
        self.assertIsNone(find(self.window, "push button", "X"))

    def test_menu_titles_claim_only_letters_no_button_takes(self):
        self.assertEqual(self.menu_shortcuts(), {"File": "", "View": "Alt+V", "Options": "Alt+O", "Help": ""})

        # Without the tool bar the menus have every letter back.
        self.toggle_toolbar()
        try:
            self.assertEqual(self.menu_shortcuts(),
                             {"File": "Alt+F", "View": "Alt+V", "Options": "Alt+O", "Help": "Alt+H"})
            self.assertEqual(key_binding(find(self.toolbar, "push button", "Home")), "")
        finally:
            self.toggle_toolbar()
        wait_for("tool bar shown again", lambda: key_binding(find(self.toolbar, "push button", "Home")) == "Alt+H")

    def menu_shortcuts(self):
        bar = find(self.window, "menu bar")
        return {title.name: key_binding(title) for title in children(bar)}

    def toggle_toolbar(self):
        shown = self.toolbar.getState().contains(pyatspi.STATE_SHOWING)
        press(find(find(self.window, "menu bar"), "menu item", "Toolbar"), "Press")
        wait_for("tool bar %s" % ("hidden" if shown else "shown"),
                 lambda: self.toolbar.getState().contains(pyatspi.STATE_SHOWING) != shown)

    def test_index_rows_read_number_and_names(self):
        index = find(self.window, "tree")
        cells = [cell.name for cell in children(index) if cell.getRoleName() == "table cell"]
        rows = [cells[i:i + 3] for i in range(0, len(cells), 3)]
        self.assertEqual(len(rows), 115)
        self.assertEqual(rows[0], ["0", "Al-Qur'an", "Velmora"])
        self.assertEqual([row[0] for row in rows], [str(n) for n in range(115)])
        self.assertTrue(all(row[1] and row[2] for row in rows))

    def test_goto_lands_on_the_verse(self):
        # 2:10 holds the open dammatan (مَّرَضٞ), which the reader must be given
        # as U+08F1.
        # 2:72 holds the word فَٱدَّـٰرَـٰٔتُمۡ, which the reader must be given as one.
        for chapter, verse in ((112, 3), (1, 7), (103, 1), (2, 10), (2, 72)):
            with self.subTest(chapter=chapter, verse=verse):
                self.check_goto(chapter, verse)

    def check_goto(self, chapter, verse):
        marker = "[%d:%d]" % (chapter, verse)
        arabic, english = scripture_verse(chapter, verse)
        EVENTS.clear()
        press(find(self.toolbar, "push button", "Goto"), "Press")
        # The dialog exists from the start; it is used once it shows and its
        # fields have taken the focus, as a user would see it.
        def shown_dialog():
            dialog = find(self.application, "dialog", "Goto")
            if dialog is None or not dialog.getState().contains(pyatspi.STATE_SHOWING):
                return None
            fields = [node for node in descendants(dialog) if node.getRoleName() == "text"]
            if not any(field.getState().contains(pyatspi.STATE_FOCUSED) for field in fields):
                return None
            return dialog
        dialog = wait_for("goto dialog shown", shown_dialog)
        chapter_field, verse_field = [node for node in descendants(dialog) if node.getRoleName() == "text"]

        def filled_in():
            for field, number in ((chapter_field, chapter), (verse_field, verse)):
                text = field.queryText()
                if text.getText(0, -1) != str(number):
                    field.queryEditableText().setTextContents(str(number))
                    return False
            return True
        wait_for("numbers in the goto fields", filled_in)
        go = next(node for node in descendants(dialog)
                  if node.getRoleName() == "push button" and node.name != "Cancel")
        press(go, "Press")

        def focused_verse():
            document = self.document()
            if document is None or marker not in page_text(document):
                return None
            for node in descendants(document, into_pages=True):
                if node is not document and node.getState().contains(pyatspi.STATE_FOCUSED):
                    return node
            return None

        try:
            row = wait_for("focused verse %s in the page" % marker, focused_verse)
        except AssertionError as failure:
            document = self.document()
            shown = "no page" if document is None else "page %r, marker %s" % (
                document.name, "in its text" if marker in page_text(document) else "not in its text")
            raise AssertionError("%s (%s)" % (failure, shown)) from None
        # The row's name is what a screen reader announces for it; its cells
        # hold the same text.
        self.assertEqual(collapsed(row.name), collapsed("%s %s %s" % (marker, arabic, english)))
        if (chapter, verse) == (2, 10):
            self.assertIn("\u0645\u0651\u064e\u0631\u064e\u0636\u08f1", row.name)
        if (chapter, verse) == (2, 72):
            # The page gives no text interface for a reader to ask its word
            # boundaries; the name is split at every blank, thin ones too.
            self.assertIn("\u0641\u064e\u0671\u062f\u0651\u064e\u0640\u0670\u0631\u064e\u0640\u0670\u0654"
                          "\u062a\u064f\u0645\u06e1", row.name.split())
        cells = page_text(row)
        for part in (marker, arabic, english):
            self.assertIn(part, cells)
        # The page's header names the chapter as the index does.
        index_row = self.index_row(chapter)
        self.assertEqual(self.document().name, "%s - %s" % (index_row[1].strip(), index_row[2].strip()))
        # A screen reader is told: the focus moved to that row.
        wait_for("focus event for the verse's row", lambda: any(
            event.type.startswith("object:state-changed:focused") and event.detail1 == 1
            and event.source.name == row.name for event in EVENTS))

    def index_row(self, chapter):
        index = find(self.window, "tree")
        cells = [cell for cell in children(index) if cell.getRoleName() == "table cell"]
        return [cell.name for cell in cells[chapter * 3:chapter * 3 + 3]]


if __name__ == "__main__":
    PROGRAM, SCRIPTURE = sys.argv[1], sys.argv[2]
    started = time.monotonic()
    outcome = unittest.main(argv=[sys.argv[0], "-v"], exit=False, warnings="ignore")
    print("took %.1f s" % (time.monotonic() - started))
    sys.exit(0 if outcome.result.wasSuccessful() else 1)
