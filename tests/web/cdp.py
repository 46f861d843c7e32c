"""A small client of Chromium's DevTools protocol over Debian's python3-websocket: starts a
headless Chromium emulating a phone, and lets a test navigate, run script, touch and take
screenshots. No browser or driver is downloaded: it runs the chromium found on PATH."""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time

import websocket


class Browser:
    def __init__(self, width=390, height=844, scale=3, chromium=None, compositor="software"):
        """compositor: "software" (--disable-gpu: the page's WebGL frames are read back to the
        CPU for a software compositor, on the page's main thread) or "gpu" (the compositor,
        like a phone's, draws on the GPU; here that GPU is SwiftShader, Chromium's software
        Vulkan). WebGL itself runs on SwiftShader either way."""
        exe = chromium or os.environ.get("TUGBEAT_CHROMIUM") or shutil.which("chromium")
        if not exe:
            raise RuntimeError("chromium is missing (scripts/setup.sh web installs it)")
        self.profile = tempfile.mkdtemp(prefix="tugbeat-chromium-")
        gpu = ["--disable-gpu"] if compositor == "software" else [
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader"]
        args = [exe, "--headless"] + gpu + ["--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--autoplay-policy=no-user-gesture-required", "--remote-debugging-port=0",
                "--user-data-dir=" + self.profile, "about:blank"]
        # Chromium refuses to start as root with its sandbox; users are not root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.proc.poll() is not None:
                raise RuntimeError("chromium did not start")
            time.sleep(0.05)
        port = open(port_file).read().split()[0]
        self.ws = websocket.create_connection(self._page_socket(port), timeout=60)
        self.next_id = 0
        self.console = []
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=scale, mobile=True)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def _page_socket(self, port):
        import urllib.request
        deadline = time.time() + 30
        while True:
            try:
                targets = json.load(urllib.request.urlopen("http://127.0.0.1:%s/json" % port))
                for t in targets:
                    if t.get("type") == "page":
                        return t["webSocketDebuggerUrl"]
            except OSError:
                pass
            if time.time() > deadline:
                raise RuntimeError("no page target in chromium")
            time.sleep(0.1)

    def _event(self, msg):
        if msg.get("method") == "Runtime.consoleAPICalled":
            args = msg["params"].get("args", [])
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        elif msg.get("method") == "Runtime.exceptionThrown":
            self.console.append("exception: " + json.dumps(msg["params"]["exceptionDetails"])[:500])

    def call(self, method, **params):
        self.next_id += 1
        want = self.next_id
        self.ws.send(json.dumps({"id": want, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == want:
                if "error" in msg:
                    raise RuntimeError("%s: %s" % (method, msg["error"]))
                return msg.get("result", {})
            self._event(msg)

    def pump(self, seconds):
        """Reads events (console lines) for a while."""
        end = time.time() + seconds
        self.ws.settimeout(0.05)
        try:
            while time.time() < end:
                try:
                    self._event(json.loads(self.ws.recv()))
                except websocket.WebSocketTimeoutException:
                    pass
        finally:
            self.ws.settimeout(60)

    def eval(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                      awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError("script failed: %s" % json.dumps(r["exceptionDetails"])[:500])
        return r.get("result", {}).get("value")

    def wait_for(self, expression, timeout, what):
        end = time.time() + timeout
        while time.time() < end:
            try:
                if self.eval(expression):
                    return
            except RuntimeError:
                pass
            self.pump(0.2)
        raise AssertionError("timed out waiting for %s; console:\n  %s"
                             % (what, "\n  ".join(self.console[-30:])))

    def trace(self, seconds, categories):
        """Chromium's own trace of the next `seconds` (its events, as dicts)."""
        self.call("Tracing.start", categories=categories, transferMode="ReportEvents")
        self.pump(seconds)
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": "Tracing.end", "params": {}}))
        events = []
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("method") == "Tracing.dataCollected":
                events += msg["params"]["value"]
            elif msg.get("method") == "Tracing.tracingComplete":
                return events
            else:
                self._event(msg)

    def add_init_script(self, source):
        """Script that runs in every document the page loads, before the page's own."""
        self.call("Page.addScriptToEvaluateOnNewDocument", source=source)

    def resize(self, width, height, scale=3):
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=scale, mobile=True)

    def navigate(self, url):
        self.call("Page.navigate", url=url)

    def touch(self, kind, points, timestamp=None):
        """kind: touchStart, touchMove, touchEnd; points: [(x, y, id)] in CSS pixels;
        timestamp: when the finger moved (seconds since the epoch), if not now."""
        params = {"type": kind, "touchPoints": [{"x": x, "y": y, "id": i} for x, y, i in points]}
        if timestamp is not None:
            params["timestamp"] = timestamp
        self.call("Input.dispatchTouchEvent", **params)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        shutil.rmtree(self.profile, ignore_errors=True)
