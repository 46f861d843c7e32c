#!/usr/bin/env python3
"""Runs clang-tidy (.clang-tidy) over src/, in the build's batches of sources, in parallel.

usage: tidy.py [--all] [--jobs N]

Each batch is checked as the build compiles it (the sources of one library, eight at a time),
so the standard library and the JSON reader are read once for eight files. A batch that passed
is remembered in build/tidy/cache under a hash of its sources, the project headers they reach,
its compile command, the configuration and the clang-tidy version; it is checked again only
when one of those changes. A local run checks the batches that hold a file changed since
`main`; with --all or CI=true, every batch.
"""
import concurrent.futures
import hashlib
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(ROOT, "src")
TREE = os.path.join(ROOT, "build", "tidy")
CACHE = os.path.join(TREE, "cache")
TIDY = "clang-tidy-14"
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
# The libraries that keep the naming rule of the engine's own API.
NAMED = ("tugbeat_engine.dir", "tugbeat_engine_sdl.dir")


def configure():
    subprocess.run(
        ["cmake", "-S", ROOT, "-B", TREE, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
         "-DTUGBEAT_UNITY=ON", "-DTUGBEAT_TESTS=OFF", "-DTUGBEAT_BENCH=OFF",
         "-DTUGBEAT_ASSETS_DIR=" + os.path.join(ROOT, "build", "content", "assets"),
         "-DTUGBEAT_BUNDLES_DIR=" + os.path.join(ROOT, "build", "content", "bundles")],
        check=True, stdout=subprocess.DEVNULL)


def members(path):
    """The game's sources a batch (or a single source) stands for."""
    if not path.startswith(TREE):
        return [path]
    with open(path, encoding="utf-8") as f:
        return [p for p in INCLUDE.findall(f.read()) if p.startswith(SRC)]


class Headers:
    """The project headers a file reaches, followed through includes named from src/."""

    def __init__(self):
        self.direct = {}

    def includes(self, path):
        if path not in self.direct:
            found = []
            try:
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
            except OSError:
                text = ""
            for inc in INCLUDE.findall(text):
                for base in (SRC, os.path.dirname(path)):
                    cand = os.path.normpath(os.path.join(base, inc))
                    if os.path.isfile(cand):
                        found.append(cand)
                        break
            self.direct[path] = found
        return self.direct[path]

    def closure(self, paths):
        seen, todo = set(), list(paths)
        while todo:
            p = todo.pop()
            if p in seen:
                continue
            seen.add(p)
            todo.extend(self.includes(p))
        return seen


def changed_files():
    def git(*args):
        r = subprocess.run(["git", "-C", ROOT, *args], capture_output=True, text=True)
        return r.stdout.split() if r.returncode == 0 else None

    base = git("merge-base", "HEAD", "main")
    if not base:
        return None  # no main to compare with: check everything
    names = set(git("diff", "--name-only", base[0]) or [])
    names |= set(git("ls-files", "--others", "--exclude-standard", "src") or [])
    return {os.path.join(ROOT, n) for n in names}


def digest(paths, command, extra):
    h = hashlib.sha256()
    for p in sorted(paths):
        h.update(p.encode())
        with open(p, "rb") as f:
            h.update(f.read())
    h.update(command.encode())
    h.update(extra)
    return h.hexdigest()


def run(entry, naming):
    args = [TIDY, "-p", TREE, "--quiet", "-extra-arg=-Wno-unknown-warning-option"]
    if naming:
        args.append("-checks=readability-identifier-naming")
    r = subprocess.run(args + [entry], capture_output=True, text=True)
    lines = (r.stdout + r.stderr).splitlines()
    # Names from the views (build/tidy/views/<library>/...) are given as the files in src/.
    found = [re.sub(r"^.*/build/tidy/views/[a-z_]+/", "src/", l).replace(ROOT + "/", "")
             for l in lines if re.search(r": (error|warning): ", l)]
    return r.returncode == 0 and not found, found, lines


def main(argv):
    jobs = os.cpu_count() or 2
    if "--jobs" in argv:
        jobs = int(argv[argv.index("--jobs") + 1])
    check_all = "--all" in argv or os.environ.get("CI") == "true"
    configure()
    with open(os.path.join(TREE, "compile_commands.json"), encoding="utf-8") as f:
        entries = [e for e in json.load(f)
                   if e["file"].startswith((SRC, os.path.join(TREE, "src")))
                   and not e["file"].endswith("cmake_pch.hxx.cxx")]
    version = subprocess.run([TIDY, "--version"], capture_output=True, text=True).stdout
    config = b"".join(open(os.path.join(ROOT, ".clang-tidy"), "rb").read().splitlines())
    extra = version.encode() + config + open(os.path.abspath(__file__), "rb").read()
    changed = None if check_all else changed_files()
    headers = Headers()
    os.makedirs(CACHE, exist_ok=True)
    todo, cached, unchanged = [], 0, 0
    for e in entries:
        reach = headers.closure(members(e["file"]))
        if changed is not None and not reach & changed:
            unchanged += 1
            continue
        key = digest(reach, e.get("command", " ".join(e.get("arguments", []))), extra)
        if os.path.exists(os.path.join(CACHE, key)):
            cached += 1
            continue
        todo.append((e["file"], any(n in e["file"] for n in NAMED), key))
    failed = set()
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        results = pool.map(lambda t: (t, run(t[0], t[1])), todo)
        for (entry, _, key), (ok, found, lines) in results:
            if ok:
                open(os.path.join(CACHE, key), "w").close()
            else:
                failed |= set(found) or {f"{entry}: clang-tidy failed"} | set(lines[-5:])
    print(f"tidy.py: {len(todo)} batches checked, {cached} unchanged since their last pass, "
          f"{unchanged} without a change since main", file=sys.stderr)
    if failed:
        for line in sorted(failed):
            print(line, file=sys.stderr)
        print("tidy.py: clang-tidy found the above (.clang-tidy lists the checks)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
