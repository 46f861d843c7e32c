#!/usr/bin/python3
"""Figures of the web build in headless Chromium at the phone viewport (scripts/web.sh bench):
the bytes fetched before the first screen, the time from navigation to the first screen, the
same two once the stages' package (fetched after the first screen) is in, the battle's frame
times (busiest packaged song, hard, autoplay) and the music clock against the Web Audio output
over the whole song. Medians of three runs (the music clock: one whole song under each
compositor).

The battle is measured with two compositors of the test's browser. "software" (--disable-gpu)
reads every WebGL frame back to the CPU on the page's main thread before compositing it: a
path of a browser without a GPU, which a phone never takes. "gpu" composites on the GPU as a
phone does; here the GPU is SwiftShader, so both draw WebGL in software on this machine. The
game's own share of a frame is the time its frame call takes in the page (wasm and the WebGL
calls it queues), reported beside the browser's frame times.

usage: web_bench.py --url http://127.0.0.1:PORT/ [--runs N] [--song M,W,S] [--seconds S] [--where]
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

# Before the page's own script: times each frame call the game asks the browser for (the
# bench's own callbacks go through the saved original and are not counted).
PROBE = """(() => {
  const raf = window.requestAnimationFrame.bind(window);
  window.__raf = raf;
  window.__game = [];
  window.__gameStart = 0;
  window.requestAnimationFrame = function (f) {
    return raf(function (t) {
      const a = performance.now();
      f(t);
      window.__gameStart = a;
      window.__game.push(performance.now() - a);
    });
  };
})()"""

# Frame times from the browser's own clock, one per animation frame.
RECORD = """(() => {
  window.__frames = [];
  let last = performance.now();
  function tick(now) { window.__frames.push(now - last); last = now; window.__raf(tick); }
  window.__raf(tick);
})()"""

# After each fourth game frame: the game's music clock against the Web Audio output, both at
# the frame's start. getOutputTimestamp pairs the context time leaving the output device
# (what the player hears) with a performance.now() time, which carries it to the frame.
MUSIC = """(() => {
  window.__music = [];
  let n = 0;
  function tick() {
    if (n++ % 4 === 0) {
      const s = JSON.parse(Module.ccall('tugbeat_drive', 'string', ['string'],
                                        ['{"cmd":"state"}']));
      const c = Module.SDL2 && Module.SDL2.audioContext;
      if (c && s.gameState === 'Playing') {
        const ts = c.getOutputTimestamp();
        window.__music.push([s.music, ts.contextTime + (window.__gameStart - ts.performanceTime) / 1000]);
      }
    }
    window.__raf(tick);
  }
  window.__raf(tick);
})()"""


# Before the page's own script: keeps the Web Audio output (the first channel of each buffer
# the game's audio callback fills, with the context time it plays at) while asked to.
OUTPUT = """(() => {
  window.__capture = null;
  const make = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function (size, inputs, outputs) {
    const node = make.call(this, size, inputs, outputs);
    let handler = null;
    Object.defineProperty(node, 'onaudioprocess', {
      get() { return handler; },
      set(f) {
        handler = f;
        node.addEventListener('audioprocess', function (e) {
          handler(e);
          const c = window.__capture;
          if (c && c.until > performance.now())
            c.blocks.push([e.playbackTime, Float32Array.from(e.outputBuffer.getChannelData(0))]);
        });
      }
    });
    return node;
  };
})()"""

# Where in the song the kept output is: its loudness in 1 ms steps against the song's own,
# decoded by the browser, over 300 ms either side of where the game's clock puts it. Returns
# the shift in ms (positive: the player hears later in the song than the game's clock says).
MATCH = """(async (file, clockStart) => {
  const ctx = Module.SDL2.audioContext, rate = ctx.sampleRate, step = Math.round(rate / 1000);
  const bytes = FS.readFile(file);
  const song = (await ctx.decodeAudioData(bytes.slice().buffer)).getChannelData(0);
  const blocks = window.__capture.blocks, t0 = blocks[0][0];
  const heard = new Float32Array(Math.round((blocks[blocks.length - 1][0] - t0) * rate) + blocks[0][1].length);
  for (const [t, b] of blocks) heard.set(b, Math.round((t - t0) * rate));
  function loudness(x) {
    const out = new Float32Array(Math.floor(x.length / step));
    for (let i = 0; i < out.length; ++i) {
      let sum = 0;
      for (let j = 0; j < step; ++j) sum += x[i * step + j] ** 2;
      out[i] = Math.sqrt(sum / step);
    }
    return out;
  }
  const a = loudness(heard), b = loudness(song), from = Math.round((t0 - clockStart) * 1000);
  let best = -2, shift = 0;
  for (let lag = -300; lag <= 300; ++lag) {
    let ma = 0, mb = 0, ab = 0, aa = 0, bb = 0;
    for (let i = 0; i < a.length; ++i) { ma += a[i]; mb += b[from + lag + i] || 0; }
    ma /= a.length; mb /= a.length;
    for (let i = 0; i < a.length; ++i) {
      const x = a[i] - ma, y = (b[from + lag + i] || 0) - mb;
      ab += x * y; aa += x * x; bb += y * y;
    }
    const r = ab / Math.sqrt(aa * bb + 1e-12);
    if (r > best) { best = r; shift = lag; }
  }
  return [shift, best];
})"""


def pct(values, p):
    v = sorted(values)
    return v[int(p * (len(v) - 1))] if v else 0.0


def open_battle(url, song, compositor, *scripts):
    b = Browser(compositor=compositor)
    for script in (PROBE,) + scripts:
        b.add_init_script(script)
    b.navigate(url + "?args=--autoplay%20--difficulty%20hard%20--song%20" + song)
    b.wait_for("typeof Module !== 'undefined' && Module.calledRun === true", 180, "start")
    return b


TRANSFERRED = ("performance.getEntriesByType('resource')"
               ".reduce((n, e) => n + (e.transferSize || 0), 0)"
               " + performance.getEntriesByType('navigation')[0].transferSize")


def first_screen(url):
    """Seconds and bytes to the first screen, then to the stages' package being in."""
    b = Browser()
    try:
        start = time.time()
        b.navigate(url)
        b.wait_for("typeof Module !== 'undefined' && Module.calledRun === true", 180, "start")
        game = Game(b)
        game.wait("the first screen", lambda s: s.get("scene") == "Preload", 60)
        seconds = time.time() - start
        transferred = b.eval(TRANSFERRED)
        b.wait_for("!Module.tugbeatStage || Module.tugbeatStage.state === 'in'", 180, "the stages")
        return seconds, transferred, time.time() - start, b.eval(TRANSFERRED)
    finally:
        b.close()


def battle_frames(url, song, seconds, compositor):
    """The battle's frames after its first second, the game's own frame calls over them, and
    the worst frame of its loading (from the game's start to the end of that first second:
    the song's decoding among it)."""
    b = open_battle(url, song, compositor)
    try:
        b.eval(RECORD)
        game = Game(b)
        game.wait("the battle", lambda s: s.get("gameState") == "Playing", 120)
        b.pump(1.0)  # past the first second
        loading = b.eval("window.__frames.splice(0)")
        b.eval("window.__game.splice(0)")
        b.pump(seconds)
        frames, calls = b.eval("[window.__frames, window.__game]")
        return {
            "p50": pct(frames, 0.5), "p99": pct(frames, 0.99), "worst": max(frames),
            "over33": sum(f > 33.4 for f in frames),
            "game_p50": pct(calls, 0.5), "game_p99": pct(calls, 0.99), "game_worst": max(calls),
            "loading_worst": max(loading[1:] or [0]),
        }
    finally:
        b.close()


# The pieces of a frame in Chromium's trace: the page's frame (the game's call among it), the
# page's main thread waiting for its WebGL frame to be read back (software compositor only),
# and in the GPU process the read-back of a frame's pixels (the WebGL canvas for the software
# compositor, the composited page for headless Chromium's screen with the GPU one), which
# first waits for SwiftShader to finish drawing it.
PIECES = {
    "page frame": "FireAnimationFrame",
    "page waits for the read-back": "GLES2::ReadPixels",
    "read-back, with the wait for drawing": "ImageHelper::readPixelsImpl - CPU Readback",
    "SwiftShader finishing the drawing": "ContextVk::finishImpl",
}


def where_time_goes(url, song, compositor, seconds=5):
    """Median ms and count per second of each piece of a battle frame in Chromium's trace."""
    b = open_battle(url, song, compositor)
    try:
        game = Game(b)
        game.wait("the battle", lambda s: s.get("gameState") == "Playing", 120)
        b.pump(1.0)
        events = b.trace(seconds, "toplevel,cc,gpu,gpu.angle,blink,devtools.timeline")
    finally:
        b.close()
    out = {}
    for label, name in PIECES.items():
        d = [e["dur"] / 1000 for e in events if e.get("ph") == "X" and e.get("name") == name]
        if d:
            out[label] = {"median_ms": statistics.median(d), "per_second": len(d) / seconds}
    return out


def music_clock(url, song, compositor):
    """The game's music clock against the heard position (the context time leaving the output
    device, Chromium's getOutputTimestamp) over the whole song. The difference holds a
    constant (the song's start in context time, unknown here) and what changes from the
    song's start to its end is drift. Where that constant is, comes from the output itself: a
    stretch of it found in the song's own audio. All in ms, with the context's latencies.
    SDL's audio callback runs on the page's main thread, so a compositor that holds that
    thread for most of each frame (the software one) shows here too."""
    b = open_battle(url, song, compositor, OUTPUT)
    try:
        game = Game(b)
        state = game.wait("the battle", lambda s: s.get("gameState") == "Playing", 120)
        b.eval(MUSIC)
        game.wait("the song's middle", lambda s: s.get("music", 0) > 15, 60)
        # Where the game's clock puts the song's start, in the heard context time.
        log = b.eval("window.__music")[-20:]
        clock_start = statistics.median(h - m for m, h in log)
        b.eval("window.__capture = {blocks: [], until: performance.now() + 4000}")
        b.pump(4.5)
        file = "/assets/Sounds/Inst-%s.ogg" % state["song"]["name"].replace(" ", "")
        shift = b.eval("(%s)(%s, %r)" % (MATCH, json.dumps(file), clock_start))
        game.wait("the song's end", lambda s: s.get("gameState") != "Playing", 400, every=1.0)
        log = b.eval("window.__music")[8:]  # the clock's first settling
        latency = b.eval("(() => { const c = Module.SDL2.audioContext;"
                         " return [c.baseLatency * 1000, (c.outputLatency || 0) * 1000]; })()")
    finally:
        b.close()
    t = [h for _, h in log]
    e = [(m - h) * 1000 for m, h in log]
    n = len(e)
    tenth = max(1, n // 10)
    mt, me = sum(t) / n, sum(e) / n
    slope = sum((a - mt) * (b - me) for a, b in zip(t, e)) / sum((a - mt) ** 2 for a in t)
    scatter = [abs(b - me - slope * (a - mt)) for a, b in zip(t, e)]
    return {
        "song_seconds": t[-1] - t[0],
        "drift_over_song_ms": statistics.median(e[-tenth:]) - statistics.median(e[:tenth]),
        "drift_ms_per_minute": slope * 60, "scatter_p99_ms": pct(scatter, 0.99),
        "heard_minus_clock_ms": shift[0], "heard_match": shift[1],
        "context_base_latency_ms": latency[0], "context_output_latency_ms": latency[1],
    }


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--url", required=True)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--song", default="0,6,2")
    ap.add_argument("--seconds", type=float, default=20)
    ap.add_argument("--where", action="store_true",
                    help="also: where a battle frame's time goes, from Chromium's trace")
    args = ap.parse_args()
    shots = []
    battles = {"software": [], "gpu": []}
    for _ in range(args.runs):
        shots.append(first_screen(args.url))
        for compositor, runs in battles.items():  # interleaved
            runs.append(battle_frames(args.url, args.song, args.seconds, compositor))
    music = {c: music_clock(args.url, args.song, c) for c in battles}
    out = {
        "first_screen_seconds": statistics.median(s[0] for s in shots),
        "bytes_before_first_screen": statistics.median(s[1] for s in shots),
        "stages_in_seconds": statistics.median(s[2] for s in shots),
        "bytes_with_the_stages": statistics.median(s[3] for s in shots),
    }
    for compositor, runs in battles.items():
        med = {k: statistics.median(r[k] for r in runs) for k in runs[0]}
        out["battle_" + compositor] = {
            "frame_median_ms": med["p50"], "frame_p99_ms": med["p99"],
            "frame_worst_ms": med["worst"], "frames_over_33ms": med["over33"],
            "game_frame_median_ms": med["game_p50"], "game_frame_p99_ms": med["game_p99"],
            "game_frame_worst_ms": med["game_worst"], "loading_frame_worst_ms": med["loading_worst"],
        }
    out["music_clock"] = music
    if args.where:
        out["where_time_goes"] = {c: where_time_goes(args.url, args.song, c) for c in battles}
    out["runs"] = args.runs
    print(json.dumps(out, indent=2))


if __name__ == "__main__":
    main()
