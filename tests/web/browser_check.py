#!/usr/bin/python3
"""The web build in a real browser: headless Chromium emulating a phone (390 x 844 CSS pixels,
device scale 3, touch) opens the served page and plays it as a player would, with touches at
the places the game's own driver names. The page's script speaks the headless driver's JSON
lines (tugbeat_drive), so this test asks the same questions as the native ones.

usage: browser_check.py --url http://127.0.0.1:PORT/ [--screenshot FILE]
Prints one line per check and a closing "N passed, N failed" line; exits non-zero on a failure.
"""
import argparse
import json
import os
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402


class Game:
    def __init__(self, browser):
        self.b = browser

    def drive(self, cmd):
        line = json.dumps(json.dumps(cmd))
        return json.loads(self.b.eval(
            "Module.ccall('tugbeat_drive', 'string', ['string'], [%s])" % line))

    def state(self):
        return self.drive({"cmd": "state"})

    def wait(self, what, test, timeout=60):
        end = time.time() + timeout
        last = None
        while time.time() < end:
            try:
                last = self.state()
                if last.get("ok") and test(last):
                    return last
            except RuntimeError:
                pass
            self.b.pump(0.25)
        raise AssertionError("timed out waiting for %s; last state: %s; console:\n  %s" % (
            what, json.dumps(last)[:800], "\n  ".join(self.b.console[-20:])))

    def css_point(self, path):
        """The page point (CSS pixels) where a finger presses the object at `path`."""
        w = self.drive({"cmd": "where", "path": path})
        if not w.get("ok"):
            raise AssertionError("no place for %s: %s" % (path, w))
        r = self.b.eval("(() => { const r = document.getElementById('canvas')"
                        ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
        left, top, width, height = r
        # The game letterboxes its screen into the canvas, centred, and counts y upwards.
        scale = min(width / w["width"], height / w["height"])
        ox = (width - w["width"] * scale) / 2
        oy = (height - w["height"] * scale) / 2
        return left + ox + w["x"] * scale, top + oy + (w["height"] - w["y"]) * scale

    def touch(self, path, finger=1):
        x, y = self.css_point(path)
        self.b.touch("touchStart", [(x, y, finger)])
        self.b.pump(0.15)
        self.b.touch("touchEnd", [])


def check_first_run(game, screenshot):
    """The page loads, the first screen passes, consent is answered by a touch, the song list
    shows."""
    game.b.wait_for("typeof Module !== 'undefined' && Module.calledRun === true", 120,
                    "the game to start")
    game.wait("the consent question", lambda s: "ConsentDialog" in s.get("dialogs", []), 90)
    game.touch("ConsentDialog/imgPanel/btnYes")
    game.wait("the consent answer", lambda s: s["consent"]["accept"] == 1, 30)
    # The first screen may end in an app-open advert; a player closes it.
    s = game.wait("the song list or an advert",
                  lambda s: s["scene"] == "Main" or (s.get("advert") or {}).get("closable"), 90)
    if s["scene"] != "Main":
        tree = game.drive({"cmd": "tree"})
        close = find_path(tree.get("roots", []), lambda n: n["name"].lower().startswith("btnclose")
                          and n.get("activeInHierarchy"))
        if not close:
            raise AssertionError("the advert has no close button on screen")
        game.touch(close)
        game.wait("the song list", lambda s: s["scene"] == "Main", 60)
    game.b.pump(2)
    if screenshot:
        game.b.screenshot(screenshot)


def check_reload_keeps_the_answer(game, _):
    """What the game wrote is in IndexedDB: after a reload the consent question is not asked
    again and the answer stands."""
    check_first_run(game, None)
    game.b.pump(2.5)  # the page copies its files to IndexedDB every second
    game.b.call("Page.reload", ignoreCache=False)
    game.b.wait_for("typeof Module !== 'undefined' && Module.calledRun === true", 120,
                    "the game to start again")
    s = game.wait("the first screen to pass without asking",
                  lambda s: s["scene"] == "Main" or (s.get("advert") or {}).get("closable")
                  or "ConsentDialog" in s.get("dialogs", []), 90)
    if "ConsentDialog" in s.get("dialogs", []) or s["consent"]["accept"] != 1:
        raise AssertionError("the reload lost the consent answer: %s" % json.dumps(s["consent"]))


def check_back_closes_the_top_popup(game, _):
    """The phone's back gesture (the browser's back) closes the top popup, as the back key does,
    and the page stays."""
    check_first_run(game, None)
    # The song list's hot-song notice comes up half a second in; a player closes it first.
    game.b.pump(1.5)
    tree = game.drive({"cmd": "tree"})
    notice = find_path(tree.get("roots", []), lambda n: n["name"] == "UINotyNewSong"
                       and n.get("activeInHierarchy"))
    if notice:
        game.touch(notice + "/imgPanel/btnClose")
        game.b.pump(1.0)
    game.touch("Canvas/UISelectWeek/bottomBar/btnSkin")
    game.wait("the skin shop", lambda s: "UISkin" in s.get("screens", []), 30)
    url = game.b.eval("location.href")
    game.b.eval("history.back(), 1")
    game.wait("the skin shop to close", lambda s: "UISkin" not in s.get("screens", []), 30)
    if game.b.eval("location.href") != url:
        raise AssertionError("going back left the game's page")


def play_to_the_win(game, song):
    game.b.wait_for("typeof Module !== 'undefined' && Module.calledRun === true", 120,
                    "the game to start")
    game.wait("the battle", lambda s: s.get("gameState") == "Playing", 120)
    s = game.wait("the win screen", lambda s: "UIWin" in s.get("screens", []), 240)
    if s["song"]["mode"] != song[0] or s["song"]["week"] != song[1]:
        raise AssertionError("played another song: %s" % json.dumps(s["song"]))


def find_path(roots, want, prefix=""):
    for node in roots:
        path = prefix + node["name"]
        if want(node):
            return path
        found = find_path(node.get("children", []), want, path + "/")
        if found:
            return found
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--url", required=True)
    ap.add_argument("--screenshot")
    args = ap.parse_args()
    autoplay = "?args=--autoplay%20--song%20"
    checks = [
        ("first run: consent by touch, then the song list", "", check_first_run),
        ("a reload keeps what the game saved", "", check_reload_keeps_the_answer),
        ("the phone's back closes the top popup", "", check_back_closes_the_top_popup),
        ("a packaged song plays to the win with autoplay", autoplay + "0,1,0",
         lambda g, _: play_to_the_win(g, (0, 1))),
        ("a streamed song downloads from the server and plays to the win", autoplay + "1,0,0",
         lambda g, _: play_to_the_win(g, (1, 0))),
    ]
    passed = failed = 0
    for name, query, fn in checks:
        browser = Browser()
        try:
            browser.navigate(args.url + query)
            fn(Game(browser), args.screenshot)
            print("[ passed ] " + name)
            passed += 1
        except Exception:
            print("[ FAILED ] " + name)
            traceback.print_exc()
            failed += 1
        finally:
            browser.close()
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
