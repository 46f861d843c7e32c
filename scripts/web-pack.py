#!/usr/bin/python3
"""web-pack.py ASSETS SITE : packs the packaged assets for the page in two parts, each a data
file and its index (emscripten's file_packager, with separate metadata):

  tugbeat-boot.{data,json}   what the game needs up to the song list (catalogue, charts, the
                             screens' pictures, the skins, the menu music and effects, the
                             fonts), loaded before the game starts;
  tugbeat-stage.{data,json}  the stages: the opponents' animators, the backgrounds and the
                             packaged songs' music, fetched once the first screen shows.

A file that is not named for the stages goes into the first part, so new content is there from
the start unless it is moved out on purpose.
"""
import json
import os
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
    assets, site = sys.argv[1], sys.argv[2]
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
    for name, pairs in (("tugbeat-boot", boot), ("tugbeat-stage", stage)):
        size, count = pack(site, name, pairs)
        print("web-pack: %s.data %d files, %.2f MB" % (name, count, size / 1e6))


if __name__ == "__main__":
    main()
