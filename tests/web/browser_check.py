#!/usr/bin/python3
"""The web build in a real browser: headless Chromium emulating a phone (390 x 844 CSS pixels,
device scale 3, touch) opens the served page and plays it as a player would, with touches at
the places the game's own driver names. The page's script speaks the headless driver's JSON
lines (tugbeat_drive), so this test asks the same questions as the native ones.

usage: browser_check.py --url http://127.0.0.1:PORT/ [--screenshot FILE] [--only TEXT]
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


# The phone's own services, recorded: the vibrations asked for and the screen locks taken and
# let go (a hidden page lets its lock go, as browsers do); and the time stamps of the touches.
PHONE_STUB = r"""
window.__phone = {vibrate: [], locks: 0, held: 0, touches: []};
['touchstart', 'touchend'].forEach(function (type) { addEventListener(type, function (e) {
  window.__phone.touches.push([e.type, e.timeStamp, performance.now()]); }, true); });
Object.defineProperty(Navigator.prototype, 'vibrate', {configurable: true,
  value: function (p) { window.__phone.vibrate.push(p); return true; }});
Object.defineProperty(Navigator.prototype, 'wakeLock', {configurable: true, get: function () {
  return {request: function (type) {
    var lock = new EventTarget();
    lock.type = type;
    lock.released = false;
    lock.release = function () {
      if (!lock.released) { lock.released = true; window.__phone.held--;
        lock.dispatchEvent(new Event('release')); }
      return Promise.resolve();
    };
    window.__phone.locks++;
    window.__phone.held++;
    window.__phone.lock = lock;
    return Promise.resolve(lock);
  }};
}});
window.__setHidden = function (hidden) {
  Object.defineProperty(document, 'hidden', {configurable: true, get: function () { return hidden; }});
  Object.defineProperty(document, 'visibilityState', {configurable: true,
    get: function () { return hidden ? 'hidden' : 'visible'; }});
  if (hidden && window.__phone.lock) window.__phone.lock.release();
  document.dispatchEvent(new Event('visibilitychange'));
};
"""


class Game:
    def __init__(self, browser):
        self.b = browser

    def drive(self, cmd):
        line = json.dumps(json.dumps(cmd))
        return json.loads(self.b.eval(
            "Module.ccall('tugbeat_drive', 'string', ['string'], [%s])" % line))

    def state(self):
        return self.drive({"cmd": "state"})

    def wait(self, what, test, timeout=60, every=0.25):
        end = time.time() + timeout
        last = None
        while time.time() < end:
            try:
                last = self.state()
                if last.get("ok") and test(last):
                    return last
            except RuntimeError:
                pass
            self.b.pump(every)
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

    def phone(self):
        return self.b.eval("window.__phone")

    def started(self, what="the game to start"):
        self.b.wait_for("typeof Module !== 'undefined' && Module.calledRun === true", 120, what)

    def reload(self):
        self.b.call("Page.reload", ignoreCache=False)
        self.started("the game to start again")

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
    close_the_advert(game, s)
    game.b.pump(2)
    if screenshot:
        game.b.screenshot(screenshot)
    # The screen stays awake: the game asks never to sleep from its first screen on.
    if game.phone()["held"] != 1:
        raise AssertionError("no screen lock held: %s" % json.dumps(game.phone()))


def close_the_advert(game, s):
    """Closes the app-open advert that `s` shows, if any, as a player does."""
    if s["scene"] != "Main":
        tree = game.drive({"cmd": "tree"})
        close = find_path(tree.get("roots", []), lambda n: n["name"].lower().startswith("btnclose")
                          and n.get("activeInHierarchy"))
        if not close:
            raise AssertionError("the advert has no close button on screen")
        game.touch(close)
        game.wait("the song list", lambda s: s["scene"] == "Main", 60)


def canvas_pixels(game):
    return game.b.eval("[document.getElementById('canvas').width,"
                       " document.getElementById('canvas').height]")


def copy_ends(game, seconds=15):
    """Whether the page's next copy into IndexedDB ends (done or refused) within `seconds`."""
    return game.b.eval("Promise.race([new Promise(r => Module.tugbeatPersist(() => r(true))),"
                       " new Promise(r => setTimeout(() => r(false), %d))])" % (seconds * 1000))


def refused_writes_are_said_once(game):
    """Storage that takes no more writes: the page says so once, the game plays on with what it
    has in memory, and the copies after the refusal still end (the save writer waits for
    them)."""
    if not copy_ends(game):
        raise AssertionError("the page's copy into IndexedDB does not end")
    game.b.eval("window.__said = 0; new MutationObserver(m => window.__said += m.length)"
                ".observe(document.getElementById('notice'), {childList: true, subtree: true,"
                " characterData: true}); window.__refuseWrites = true")
    # The player turns vibration off; the song list's autosave cannot copy it.
    turn_vibration_off(game)
    game.wait("the autosave", lambda s: s["writing"] > 0, 15, every=0)
    game.wait("the autosave written", lambda s: s["writing"] == 0, 30)
    for _ in range(2):
        if not copy_ends(game):
            raise AssertionError("a refused copy never ends: every later write would wait for"
                                 " it; console:\n  " + "\n  ".join(game.b.console[-10:]))
    notice = page_text(game, "notice")
    if "cannot be kept" not in notice or game.b.eval("window.__said") != 1:
        raise AssertionError("the refusal was said %s times: %r"
                             % (game.b.eval("window.__said"), notice))
    if game.state()["save"]["VibrateOn"]:
        raise AssertionError("the game lost what it had in memory")


def check_reload_keeps_the_answer(game, _, stop_server=None):
    """What the game wrote is in IndexedDB: a reload as soon as the game's writes are done does
    not ask the consent question again, and the answer stands. A write the browser refused in
    between (a full quota) leaves the last whole save, not part of a new one. With the server
    gone, the page and the game start from what the service worker cached."""
    check_first_run(game, None)
    game.wait("the writes to be done", lambda s: s["writing"] == 0, 30, every=0)
    refused_writes_are_said_once(game)
    if stop_server:
        game.b.wait_for("navigator.serviceWorker.controller !== null && caches.open('tugbeat-v1')"
                        ".then(c => c.keys()).then(k => k.some(r => r.url.endsWith('.data')))",
                        90, "the service worker to cache the game")
        stop_server()
    game.reload()
    s = game.wait("the first screen to pass without asking",
                  lambda s: s["scene"] == "Main" or (s.get("advert") or {}).get("closable")
                  or "ConsentDialog" in s.get("dialogs", []), 90)
    if "ConsentDialog" in s.get("dialogs", []) or s["consent"]["accept"] != 1:
        raise AssertionError("the reload lost the consent answer: %s" % json.dumps(s["consent"]))
    # The save as this visit read it from IndexedDB: whole, and without the refused change.
    save = json.loads(game.b.eval("new TextDecoder().decode(FS.readFile('/storage/game-save.json'))"))
    if not save["VibrateOn"]:
        raise AssertionError("the next visit found the refused write")
    if stop_server:  # the stages, fetched after the first screen, come from the cache too
        game.b.wait_for("Module.tugbeatStage.state === 'in'", 60, "the stages offline")


def close_the_notice(game):
    # The song list's hot-song notice comes up half a second in; a player closes it first.
    game.b.pump(1.5)
    tree = game.drive({"cmd": "tree"})
    notice = find_path(tree.get("roots", []), lambda n: n["name"] == "UINotyNewSong"
                       and n.get("activeInHierarchy"))
    if notice:
        game.touch(notice + "/imgPanel/btnClose")
        game.b.pump(1.0)


def turn_vibration_off(game):
    """As a player does: the song list's vibration button, once what covers it is closed (the
    hot-song notice, the rating question after the first song)."""
    game.wait("the song list", lambda s: "UISelectWeek" in s.get("screens", []) and not
              {"UILoading", "UIWin"} & set(s["screens"]), 30)
    game.b.pump(1.5)  # the notice comes up half a second in
    for _ in range(3):
        screens = game.state()["screens"]
        if "UIRate" in screens:
            game.touch("Canvas/UIRate/btnClose")
        elif "UINotyNewSong" in screens:
            close_the_notice(game)
        else:
            break
        game.b.pump(0.5)
    game.touch("Canvas/UISelectWeek/topBar/btnVibrate")
    return game.wait("vibration off", lambda s: not s["save"]["VibrateOn"], 10)


def check_canvas_follows_the_screen(game):
    """The canvas is drawn at the device's pixels, but the game's portrait screen no wider than
    1080; turning the phone resizes it."""
    cases = [
        # CSS size, device scale: expected canvas pixels
        ((390, 844, 3), (1080, 2337)),   # 1170 wide at 3x: capped at 1080
        ((360, 740, 2), (720, 1480)),    # under the cap: every device pixel
        ((844, 390, 3), (2532, 1170)),   # landscape: the letterboxed screen is 219 wide
    ]
    for (w, h, scale), want in cases:
        game.b.resize(w, h, scale)
        end = time.time() + 10
        got = None
        while time.time() < end:
            got = tuple(canvas_pixels(game))
            if all(abs(a - b) <= 2 for a, b in zip(got, want)):
                break
            game.b.pump(0.2)
        else:
            raise AssertionError("at %dx%d x%d the canvas is %s, not %s" % (w, h, scale, got, want))
    game.b.resize(390, 844, 3)


def check_back_closes_the_top_popup(game, _):
    """The phone's back gesture (the browser's back) closes the top popup, as the back key does,
    and the page stays. Before it, the phone turns: the buttons are still where they are drawn."""
    check_first_run(game, None)
    check_canvas_follows_the_screen(game)
    close_the_notice(game)
    game.touch("Canvas/UISelectWeek/bottomBar/btnSkin")
    game.wait("the skin shop", lambda s: "UISkin" in s.get("screens", []), 30)
    url = game.b.eval("location.href")
    game.b.eval("history.back(), 1")
    game.wait("the skin shop to close", lambda s: "UISkin" not in s.get("screens", []), 30)
    if game.b.eval("location.href") != url:
        raise AssertionError("going back left the game's page")


def lane_paths(game):
    tree = game.drive({"cmd": "tree", "path": "Canvas/UIGameplay"})
    paths = []
    for lane in range(4):
        p = find_path([tree["tree"]], lambda n: n["name"] == "btnArrow%d" % lane)
        if not p:
            raise AssertionError("no button for lane %d in %s" % (lane, json.dumps(tree)[:400]))
        paths.append("Canvas/" + p)
    return paths


def page_moment(game, music_at, ahead=0.4):
    """When the game's music reaches `music_at`, on the page's clock (ms) and as the wall clock
    the browser stamps input with (seconds since the epoch). Read from a frame shortly before,
    where the game pairs its music with the page's clock."""
    game.wait("the moment to come near", lambda s: s["music"] >= music_at - ahead, 10, every=0)
    s = game.state()
    page_ms = (s["pageTime"] + (music_at - s["music"]) / s["practice"]["rate"]) * 1000
    return page_ms, (game.b.eval("performance.timeOrigin") + page_ms) / 1000


# How long ahead of its stamp a test touch is sent (seconds): well inside the hit window.
TOUCH_LEAD = 0.1


def sleep_until(epoch):
    left = epoch - time.time()
    if left > 0:
        time.sleep(left)


def check_battle_by_touch(game, _):
    """Two fingers on two lanes at once hit a chord of a crafted chart, each hit a pop of the
    phone's vibration; hiding the page pauses the battle, and the screen lock comes back with
    the page. The touches carry the moment they were meant for, as a phone's touch carries the
    moment the finger landed, so a slow frame or a slow test delays them but does not move them;
    the game must date them by that stamp."""
    game.started()
    game.wait("the battle", lambda s: s.get("gameState") == "Playing", 120)
    lanes = lane_paths(game)
    points = [game.css_point(p) for p in lanes]
    music = game.state()["music"]
    chords = [(music + 2.5, (0, 2)), (music + 3.5, (1, 3))]
    r = game.drive({"cmd": "notes", "notes": [{"at": at, "lane": l}
                                              for at, pair in chords for l in pair]})
    if not r.get("ok"):
        raise AssertionError("the crafted chart was refused: %s" % r)
    base = len(game.phone()["vibrate"])
    for n, (at, pair) in enumerate(chords):
        page_ms, stamp = page_moment(game, at)
        fingers = [(points[l][0], points[l][1], 10 + l) for l in pair]
        # Sent a little ahead: on a loaded machine the browser can take longer than the hit
        # window to hand a touch to the page, and by then the judge has passed the note. A touch
        # the page gets after its stamp is dated by the stamp; one it gets before counts from
        # when it came, at most TOUCH_LEAD early.
        sleep_until(stamp - TOUCH_LEAD)
        game.b.touch("touchStart", fingers, timestamp=stamp)
        sleep_until(stamp + 0.08 - TOUCH_LEAD)
        game.b.touch("touchEnd", [], timestamp=stamp + 0.08)
        seen = game.b.eval("window.__phone.touches.filter(t => t[0] === 'touchstart').pop()")
        if abs(seen[1] - page_ms) > 5:
            raise AssertionError("the browser stamped the touch at %.1f ms, not %.1f ms"
                                 % (seen[1], page_ms))
        want = 2 * (n + 1)
        s = game.wait("combo %d" % want, lambda s: s["combo"] >= want, 5)
        if s["combo"] != want:
            raise AssertionError("combo %d after chord %d: %s" % (s["combo"], n + 1, json.dumps(s)[:300]))
    pops = [p for p in game.phone()["vibrate"][base:] if p == 50]
    if len(pops) != 4:
        raise AssertionError("four hits, %d pops: %s" % (len(pops), game.phone()["vibrate"]))
    locks = game.phone()["locks"]
    game.b.eval("__setHidden(true), 1")
    s = game.wait("the pause", lambda s: "UIPause" in s.get("screens", []), 10)
    if s["gameState"] != "PauseGame":
        raise AssertionError("hidden, the battle is %s" % s["gameState"])
    game.b.eval("__setHidden(false), 1")
    game.b.pump(0.5)
    s = game.state()
    if "UIPause" not in s.get("screens", []):
        raise AssertionError("the battle resumed by itself when the page came back")
    phone = game.phone()
    if phone["locks"] != locks + 1 or phone["held"] != 1:
        raise AssertionError("the screen lock was not taken again: %s" % json.dumps(phone))


# Storage that takes no more writes, as with a full quota: once the test says so, a transaction
# that writes aborts with a QuotaExceededError. Reads still work, and a new page starts with
# writes taken again.
REFUSED_WRITES = r"""
window.__refuseWrites = false;
(function () {
  var put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function () {
    var request = put.apply(this, arguments);
    if (window.__refuseWrites) {
      var tx = this.transaction, quota = new DOMException('The quota is full.', 'QuotaExceededError');
      Object.defineProperty(tx, 'error', {get: function () { return quota; }});
      tx.abort();
    }
    return request;
  };
})();
"""
# A private window of some browsers: IndexedDB is there, and every open of it is refused.
REFUSED_INDEXEDDB = r"""
IDBFactory.prototype.open = function () {
  var request = {result: undefined, error: null};
  setTimeout(function () {
    request.error = new DOMException('A private window keeps no data.', 'InvalidStateError');
    if (request.onerror) request.onerror({target: request, preventDefault: function () {}});
  }, 0);
  return request;
};
"""
NO_WASM = "Object.defineProperty(window, 'WebAssembly', {value: undefined, configurable: true});"


def page_text(game, element):
    return game.b.eval("document.getElementById('%s').textContent" % element)


def check_without_webassembly(game, _):
    """A browser without WebAssembly is told so on the page, not left with a blank screen."""
    game.b.wait_for("document.getElementById('status').textContent.includes('WebAssembly')", 20,
                    "the message")
    if not game.b.eval("getComputedStyle(document.getElementById('veil')).display !== 'none'"):
        raise AssertionError("the message is hidden")


def check_streamed_song_without_storage(game, song):
    """With IndexedDB refusing to open, the page says once that nothing is kept, and the game
    plays on: a streamed song downloads from the server and plays to the win."""
    play_to_the_win(game, song)
    notice = page_text(game, "notice")
    if "keeps no game data" not in notice:
        raise AssertionError("no word of the missing storage: %r" % notice)


def play_to_the_win(game, song):
    game.b.wait_for("typeof Module !== 'undefined' && Module.calledRun === true", 120,
                    "the game to start")
    game.wait("the battle", lambda s: s.get("gameState") == "Playing", 120)
    s = game.wait("the win screen", lambda s: "UIWin" in s.get("screens", []), 240)
    if s["song"]["mode"] != song[0] or s["song"]["week"] != song[1]:
        raise AssertionError("played another song: %s" % json.dumps(s["song"]))
    return s


def check_win_is_kept(game, song):
    """The win's coins are in IndexedDB as soon as the game has written them: a reload at that
    moment keeps them, and so does a reload in the middle of a later save write. Vibration
    turned off on the song list is kept too, and the next battle's hits ask the phone for no
    pop."""
    play_to_the_win(game, song)
    if 50 not in game.phone()["vibrate"]:
        raise AssertionError("the battle's hits made no pop: %s" % game.phone()["vibrate"])
    tree = game.drive({"cmd": "tree", "path": "Canvas/UIWin"})
    home = find_path([tree["tree"]], lambda n: n["name"] == "btnHome" and n.get("activeInHierarchy"))
    if not home:
        raise AssertionError("the win screen has no home button")
    game.wait("the home button", lambda s: game.drive({"cmd": "tap", "path": "Canvas/" + home})
              .get("ok"), 30)
    s = game.wait("the coins written", lambda s: s["coins"] > 0 and s["writing"] == 0, 30)
    coins = s["coins"]
    # The player turns vibration off and leaves the tab before any autosave: the hidden page
    # writes the save (a phone may end a hidden browser without a word).
    turn_vibration_off(game)
    game.wait("the earlier writes", lambda s: s["writing"] == 0, 30)
    game.b.eval("__setHidden(true), 1")
    game.wait("the write on hiding", lambda s: s["writing"] == 0, 30, every=0)
    game.reload()
    s = game.wait("the battle again", lambda s: s.get("gameState") == "Playing", 120)
    if s["coins"] != coins:
        raise AssertionError("a reload right after the write found %d coins, not %d"
                             % (s["coins"], coins))
    if s["save"]["VibrateOn"]:
        raise AssertionError("the reload lost vibration turned off")
    s = game.wait("some hits", lambda s: s["combo"] >= 3, 60)
    if game.phone()["vibrate"]:
        raise AssertionError("with vibration off, %d hits asked for %s"
                             % (s["combo"], game.phone()["vibrate"]))
    # The battle writes the save every ten seconds: reload while one is under way.
    game.wait("a save write under way", lambda s: s["writing"] > 0, 30, every=0)
    game.b.call("Page.reload", ignoreCache=False)
    game.started("the game to start again")
    s = game.wait("the battle again", lambda s: s.get("gameState") == "Playing", 120)
    if s["coins"] != coins:
        raise AssertionError("a reload during a write found %d coins, not %d (a torn save reads"
                             " as a new game)" % (s["coins"], coins))


# The stages' package arrives cut the first time: its body fails after its first megabyte.
CUT_STAGE = r"""
(function () {
  var real = window.fetch;
  window.__stageCuts = 0;
  window.fetch = function (input) {
    var url = typeof input === 'string' ? input : input.url;
    if (!/tugbeat-stage\.data$/.test(url) || window.__stageCuts++ > 0) return real.apply(this, arguments);
    return real.apply(this, arguments).then(function (r) {
      var reader = r.body.getReader(), sent = 0;
      return new Response(new ReadableStream({pull: function (c) {
        return reader.read().then(function (part) {
          if (part.done || sent > (1 << 20)) { reader.cancel(); c.error(new TypeError('connection reset')); return; }
          sent += part.value.length;
          c.enqueue(part.value);
        });
      }}), {status: r.status, headers: r.headers});
    });
  };
})();
"""


def check_cut_stage_download(game, _):
    """The stages come after the first screen: a packaged song asked for at once waits for them.
    Their download is cut: the player is back on the song list, told why, with no stage file
    kept; playing the song again downloads them and the battle begins."""
    game.started()

    def told():
        return find_path(game.drive({"cmd": "tree"}).get("roots", []),
                         lambda n: "could not be downloaded" in n.get("text", ""))
    game.wait("the player told why", lambda s: told(), 120)
    notice = told()
    s = game.state()
    if "UISelectWeek" not in s["screens"] or "UILoading" in s["screens"] or s["gameState"] == "Playing":
        raise AssertionError("not back on the song list: %s" % json.dumps(s)[:400])
    if game.b.eval("Module.FS.analyzePath('/assets/Backgrounds').exists"):
        raise AssertionError("a cut download left stage files behind")
    game.touch(notice.rsplit("/", 1)[0])  # a touch hides the notice
    close_the_notice(game)
    game.touch("Canvas/UISelectWeek/listSongs/Content/SongItem2/goPlay/btnPlay")
    # A play may come after an advert; a player closes it.
    s = game.wait("the battle or an advert", lambda s: s.get("gameState") == "Playing"
                  or (s.get("advert") or {}).get("closable"), 120)
    if s.get("gameState") != "Playing":
        adverts = [r for r in game.drive({"cmd": "tree"}).get("roots", []) if r["name"] != "Canvas"]
        close = find_path(adverts, lambda n: n["name"].lower().startswith("btnclose")
                          and n.get("activeInHierarchy"))
        game.touch(close)
        s = game.wait("the battle", lambda s: s.get("gameState") == "Playing", 120)
    if s["song"]["week"] != 0 or s["song"]["song"] != 2 or game.b.eval("window.__stageCuts") != 2:
        raise AssertionError("not the song asked for, or not downloaded again: %s" % json.dumps(s["song"]))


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
    ap.add_argument("--server-pid", type=int,
                    help="the server's process, stopped for the offline start (the last check)")
    ap.add_argument("--only", help="run only the checks whose name holds this text")
    args = ap.parse_args()

    def stop_server():
        os.kill(args.server_pid, 15)
        time.sleep(0.5)
    autoplay = "?args=--autoplay%20--song%20"
    checks = [
        ("first run: consent by touch, then the song list", "", check_first_run),
        ("the canvas follows the screen (device pixels up to 1080 wide, rotation); the phone's"
         " back closes the top popup", "", check_back_closes_the_top_popup),
        ("two fingers hit a chord; pops, the screen lock, a hidden page pauses",
         "?args=--song%200,1,0", check_battle_by_touch),
        ("a packaged song plays to the win with autoplay; a reload keeps its coins and"
         " vibration turned off, and the hits then make no pop",
         autoplay + "0,0,1", lambda g, _: check_win_is_kept(g, (0, 0))),
        ("IndexedDB refused (a private window), said on the page: a streamed song downloads and"
         " plays to the win",
         autoplay + "1,0,0", lambda g, _: check_streamed_song_without_storage(g, (1, 0)),
         REFUSED_INDEXEDDB),
        ("a browser without WebAssembly is told so", "", check_without_webassembly, NO_WASM),
        ("a cut download of the stages: back to the song list, told; the next play downloads"
         " them", "?args=--song%200,0,2", check_cut_stage_download, CUT_STAGE),
        # Last: it stops the server.
        ("a reload keeps what the game saved, and a write the browser refused is said once and"
         " leaves the last whole save" + ("; offline" if args.server_pid else ""), "",
         lambda g, shot: check_reload_keeps_the_answer(
             g, shot, stop_server if args.server_pid else None), REFUSED_WRITES),
    ]
    passed = failed = 0
    for name, query, fn, *stub in checks:
        if args.only and args.only not in name:
            continue
        browser = Browser()
        try:
            browser.add_init_script(PHONE_STUB + "".join(stub))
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
