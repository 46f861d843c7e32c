#!/usr/bin/python3
"""web-pack.py ASSETS SITE CACHE : packs the packaged assets for the page in two parts, each a
data file and its index (emscripten's file_packager, with separate metadata):

  tugbeat-boot.{data,json}   what the game needs up to the song list (catalogue, charts, the
                             screens' pictures, the skins, the menu music and effects, the
                             fonts), loaded before the game starts;
  tugbeat-stage.{data,json}  the stages: the opponents' animators, the backgrounds and the
                             packaged songs' music, fetched once the first screen shows.

A file that is not named for the stages goes into the first part, so new content is there from
the start unless it is moved out on purpose.

The pictures go in recompressed without loss (optipng: the same pixels and colour type, about a
quarter fewer bytes), each kept in CACHE under the hash of the generated file, so a build
recompresses only the pictures that changed.
"""
import concurrent.futures
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

PACKAGER = "/usr/share/emscripten/tools/file_packager.py"
# The desktop reads its fonts from here; the page gets the same files at the same paths.
FONTS = ["/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
         "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"]


def skins(assets):
    with open(os.path.join(assets, "Configs", "Config Skin.json")) as f:
        config = json.load(f)
    return {row["skinAnimatorName"].split("/", 1)[1]
            for key in ("dataBoy", "dataGirl") for row in config[key]}


def for_stage(rel, worn):
    parts = rel.split("/")
    if parts[0] == "Backgrounds":
        return True
    if parts[0] == "Sounds":
        return parts[-1].startswith("Inst-")
    if parts[0] == "Animator" and len(parts) > 1:
        # A skin shows on the song list and in the shop; an opponent only in a battle.
        name = parts[1].split(".", 1)[0]
        return name not in worn
    return False


def smaller_pictures(pairs, cache):
    """`pairs` with each PNG replaced by its recompressed copy in `cache`."""
    if not shutil.which("optipng"):
        print("web-pack: optipng is missing (scripts/setup.sh web installs it); the pictures go"
              " in as generated", file=sys.stderr)
        return pairs
    os.makedirs(cache, exist_ok=True)
    out, todo = [], []
    for src, dst in pairs:
        if not src.endswith(".png"):
            out.append((src, dst))
            continue
        with open(src, "rb") as f:
            copy = os.path.join(cache, hashlib.sha1(f.read()).hexdigest() + ".png")
        if not os.path.exists(copy) and copy not in todo:  # (the same picture may come twice)
            shutil.copyfile(src, copy + ".new")
            todo.append(copy)
        out.append((copy, dst))
    # One set of settings (no filter, deflate at 9) is smallest for these flat-coloured
    # pictures and takes one trial a file; -nx keeps the colour type and bit depth.
    def squeeze(batch):
        subprocess.run(["optipng", "-quiet", "-nx", "-zc9", "-zm8", "-zs0", "-f0"]
                       + [c + ".new" for c in batch], check=True)
        for c in batch:
            os.replace(c + ".new", c)
    jobs = int(os.environ.get("TUGBEAT_JOBS") or os.cpu_count() or 1)
    batches = [todo[i:i + 16] for i in range(0, len(todo), 16)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        list(pool.map(squeeze, batches))
    if todo:
        print("web-pack: recompressed %d pictures" % len(todo))
    return out


def forget_others(cache, used):
    """Pictures of earlier content that no package holds now."""
    for name in os.listdir(cache) if os.path.isdir(cache) else []:
        path = os.path.join(cache, name)
        if path not in used:
            os.remove(path)


def pack(site, name, pairs):
    with tempfile.TemporaryDirectory() as tmp:
        loader = os.path.join(tmp, name + ".js")
        args = [sys.executable, PACKAGER, os.path.join(site, name + ".data"), "--preload"]
        args += ["%s@%s" % (src.replace("@", "@@"), dst) for src, dst in pairs]
        args += ["--separate-metadata", "--js-output=" + loader]
        run = subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        # (It reminds of the loader's link flag each time; web/web_link.cmake has it.)
        said = [l for l in run.stderr.splitlines() if not l.startswith("Remember to build")]
        if said:
            print("\n".join(said), file=sys.stderr)
        if run.returncode:
            sys.exit("web-pack: the file packager failed for " + name)
        with open(loader + ".metadata") as f:
            meta = json.load(f)
    with open(os.path.join(site, name + ".json"), "w") as f:
        json.dump(meta, f, separators=(",", ":"))
    return meta["remote_package_size"], len(meta["files"])


def main():
    assets, site, cache = sys.argv[1], sys.argv[2], sys.argv[3]
    worn = skins(assets)
    boot, stage = [], []
    for folder, dirs, files in os.walk(assets):
        dirs.sort()
        for name in sorted(files):
            if name.startswith("."):
                continue  # the generator's own records
            src = os.path.join(folder, name)
            rel = os.path.relpath(src, assets).replace(os.sep, "/")
            (stage if for_stage(rel, worn) else boot).append((src, "/assets/" + rel))
    boot += [(font, font) for font in FONTS]
    used = set()
    for name, pairs in (("tugbeat-boot", boot), ("tugbeat-stage", stage)):
        pairs = smaller_pictures(pairs, cache)
        used.update(src for src, _ in pairs)
        size, count = pack(site, name, pairs)
        print("web-pack: %s.data %d files, %.2f MB" % (name, count, size / 1e6))
    forget_others(cache, used)


if __name__ == "__main__":
    main()
