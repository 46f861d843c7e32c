#!/usr/bin/python3
"""Figures of the web build in headless Chromium at the phone viewport (scripts/web.sh bench):
the bytes fetched before the first screen, the time from navigation to the first screen, and
the battle's frame times (busiest packaged song, hard, autoplay). Medians of three runs.

usage: web_bench.py --url http://127.0.0.1:PORT/ [--runs N] [--song M,W,S]
"""
import argparse
import json
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_check import Game  # noqa: E402
from cdp import Browser  # noqa: E402

# Frame times from the browser's own clock, one per animation frame the game was called for.
RECORD = """(() => {
  window.__frames = [];
  let last = performance.now();
  function tick(now) { window.__frames.push(now - last); last = now; requestAnimationFrame(tick); }
  requestAnimationFrame(tick);
})()"""


def first_screen(url):
    b = Browser()
    try:
        start = time.time()
        b.navigate(url)
        b.wait_for("typeof Module !== 'undefined' && Module.calledRun === true", 180, "start")
        game = Game(b)
        game.wait("the first screen", lambda s: s.get("scene") == "Preload", 60)
        seconds = time.time() - start
        transferred = b.eval("performance.getEntriesByType('resource')"
                             ".reduce((n, e) => n + (e.transferSize || 0), 0)"
                             " + performance.getEntriesByType('navigation')[0].transferSize")
        return seconds, transferred
    finally:
        b.close()


def battle_frames(url, song, seconds):
    """The battle's frames after its first second, and the worst frame of its loading (from
    the game's start to the end of that first second: the song's decoding among it)."""
    b = Browser()
    try:
        b.navigate(url + "?args=--autoplay%20--difficulty%20hard%20--song%20" + song)
        b.wait_for("typeof Module !== 'undefined' && Module.calledRun === true", 180, "start")
        b.eval(RECORD)
        game = Game(b)
        game.wait("the battle", lambda s: s.get("gameState") == "Playing", 120)
        b.pump(1.0)  # past the first second
        loading = b.eval("window.__frames.splice(0)")
        b.pump(seconds)
        return b.eval("window.__frames"), max(loading[1:] or [0])
    finally:
        b.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--url", required=True)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--song", default="0,6,2")
    ap.add_argument("--seconds", type=float, default=20)
    args = ap.parse_args()
    shots, p99s, worsts, loads, medians = [], [], [], [], []
    for _ in range(args.runs):
        shots.append(first_screen(args.url))
        frames, load = battle_frames(args.url, args.song, args.seconds)
        frames.sort()
        p99s.append(frames[int(0.99 * (len(frames) - 1))])
        medians.append(frames[len(frames) // 2])
        worsts.append(frames[-1])
        loads.append(load)
    print(json.dumps({
        "first_screen_seconds": statistics.median(s for s, _ in shots),
        "bytes_before_first_screen": statistics.median(n for _, n in shots),
        "battle_frame_median_ms": statistics.median(medians),
        "battle_frame_p99_ms": statistics.median(p99s),
        "battle_frame_worst_ms": statistics.median(worsts),
        "loading_frame_worst_ms": statistics.median(loads),
        "runs": args.runs,
    }, indent=2))


if __name__ == "__main__":
    main()
