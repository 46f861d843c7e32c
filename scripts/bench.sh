#!/usr/bin/env bash
# bench.sh [CORE] [REPETITIONS] : runs the benchmarks of the release tree on one core and
# prints each figure (median of the repetitions) beside its goal.
#   TUGBEAT_BENCH_FILTER=regex narrows the run (Google Benchmark's --benchmark_filter).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
core="${1:-$(($(nproc) - 1))}"
reps="${2:-5}"
bench="$root/build/release/bench/tugbeat_bench"
[ -x "$bench" ] || { echo "bench.sh: build the release tree first (scripts/build.sh release)" >&2; exit 2; }
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
# Pinned: one core's figures, and no migration between cores in the middle of a run.
taskset -c "$core" "$bench" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only \
  --benchmark_format=json --benchmark_filter="${TUGBEAT_BENCH_FILTER:-.}" >"$out" 2>/dev/null
python3 - "$out" "$core" "$reps" <<'PY'
import json, sys

runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {}
for r in runs:
    if r.get("aggregate_name") == "median" or r.get("run_type") == "iteration":
        median.setdefault(r["run_name"], r)

# (benchmark, figure, goal as text, test) ; a figure is a counter or "real_time".
GOALS = [
    ("BM_BusiestSongAutoplay", "x_realtime_cpu", ">= 3000x real time", lambda v: v >= 3000),
    ("BM_AllocationsSteadyPlay", "allocs", "0 from the first hit to the end", lambda v: v == 0),
    ("BM_EngineFrame", "frames_per_second", ">= 200,000 frames/s", lambda v: v >= 200e3),
    ("BM_EngineFrame", "allocs_per_frame", "0", lambda v: v == 0),
    ("BM_PhysicsStep100ArrowsAgainst8Targets", "frames_per_second", ">= 50,000 frames/s",
     lambda v: v >= 50e3),
    ("BM_PhysicsStep100ArrowsAgainst8Targets", "allocs_per_frame", "0", lambda v: v == 0),
    ("BM_PoolSpawnDespawn", "allocs_per_spawn", "0", lambda v: v == 0),
    ("BM_DrawListBuild", "allocs_per_build", "0", lambda v: v == 0),
    ("AnalyticsRecordEvent", "time", "<= 5 us", lambda v: v <= 5e3),
    ("AnalyticsRecordEvent", "allocs_per_event", "0", lambda v: v == 0),
    ("AnalyticsShowInterstitial", "time", "<= 5 us", lambda v: v <= 5e3),
    ("AnalyticsShowInterstitial", "allocs_per_event", "0", lambda v: v == 0),
    ("AnalyticsUpload100k", "seconds", "< 10 s", lambda v: v < 10),
]

def find(prefix):
    for name, r in median.items():
        if name == prefix or name.startswith(prefix + "/"):
            return r
    return None

def ns(r):
    # CPU time of the benchmark's thread: what other work on a shared core does not inflate.
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[r.get("time_unit", "ns")]
    return r["cpu_time"] * scale

rows = []
for bench, figure, goal, ok in GOALS:
    r = find(bench)
    if r is None:
        continue
    v = ns(r) if figure == "time" else r.get(figure)
    if v is None:
        continue
    shown = f"{v:,.0f} ns" if figure == "time" else f"{v:,.4g}"
    rows.append((bench, figure, shown, goal, "met" if ok(v) else "NOT MET"))
for chart in ("Largest", "10000Notes", "10000NotesShuffled"):
    t, b = find("BM_ChartTimeline_" + chart), find("BM_ChartBareParse_" + chart)
    if t and b:
        ratio = ns(t) / ns(b)
        rows.append(("BM_ChartTimeline_" + chart, "x bare parse", f"{ratio:.2f}", "<= 1.2",
                     "met" if ratio <= 1.2 else "NOT MET"))
# Linear in the notes: the timeline's cost per note at each size, and at 100k within 1.3
# times its cost at 10k.
for order in ("", "Shuffled"):
    per_note = {}
    for n in (1000, 10000, 100000):
        t, b = find(f"BM_ChartTimeline_{n}Notes{order}"), find(f"BM_ChartBareParse_{n}Notes{order}")
        if t and b:
            per_note[n] = ns(t) / n
            rows.append((f"BM_ChartTimeline_{n}Notes{order}", "ns/note",
                         f"{per_note[n]:.1f} (bare {ns(b) / n:.1f}, x{ns(t) / ns(b):.2f})",
                         "(linearity)", ""))
    if 10000 in per_note and 100000 in per_note:
        growth = per_note[100000] / per_note[10000]
        rows.append((f"BM_ChartTimeline_Notes{order}", "100k/10k per note", f"{growth:.2f}",
                     "<= 1.3 (flat)", "met" if growth <= 1.3 else "NOT MET"))
# The engine frame at each size: its cost per object, linear when it stays flat.
scaled = sorted(((int(r["objects"]), ns(r) / r["objects"]) for name, r in median.items()
                 if name.startswith("BM_EngineFrameScaled/") and r.get("objects")))
for objects, per in scaled:
    ok = per <= 2 * scaled[0][1]
    rows.append((f"BM_EngineFrameScaled/{objects}", "ns per object", f"{per:.1f}",
                 f"<= 2x the {scaled[0][0]}-object scene", "met" if ok else "NOT MET"))
for name, r in median.items():
    if name.startswith("BM_BattleFrame"):
        figs = ", ".join(f"{k} {r[k]:.2f}" for k in ("render_median_ms", "render_p99_ms",
                                                      "headless_median_ms") if k in r)
        rows.append((name.split("/iterations")[0], "ms", figs, "(followed; desktop goals: Xvfb)", ""))

print(f"core {sys.argv[2]}, median of {sys.argv[3]}")
w = [max(len(row[i]) for row in rows) for i in range(4)] if rows else [0] * 4
for row in rows:
    print("  ".join(row[i].ljust(w[i]) for i in range(4)) + "  " + row[4])
PY
