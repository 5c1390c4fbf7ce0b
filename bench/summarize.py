"""Folds the figures of one `./build.sh bench` run into a table and build/bench/results.json.
usage: summarize.py SAMPLES_TSV TOOLKIT_OUTPUT UPLOAD_OUTPUT DLL RESULTS_JSON"""
import json
import os
import re
import statistics
import sys

samples_tsv, toolkit_out, upload_out, dll, results_json = sys.argv[1:6]
KINDS = ("ours", "mui2", "floor")

samples = {}
for line in open(samples_tsv):
    round_, kind, metric, value = line.rstrip("\n").split("\t")
    samples.setdefault(metric, {}).setdefault(kind, []).append(float(value))


def spread(values):
    v = sorted(values)
    q = statistics.quantiles(v, n=4, method="inclusive") if len(v) > 1 else [v[0]] * 3
    return {"median": statistics.median(v), "min": v[0], "max": v[-1], "q1": q[0], "q3": q[2],
            "runs": len(v), "samples": values}


results = {"rounds": len(samples["visible_ms"]["ours"]), "installers": {}, "micro": {}}
for metric, by_kind in samples.items():
    for kind, values in by_kind.items():
        results["installers"].setdefault(metric, {})[kind] = spread(values)

toolkit = open(toolkit_out).read()
for label, create, frame in re.findall(
        r"layout (\w+(?: box)?) +\d+ runs: Create median ([\d.]+) ms.*?first painted frame median ([\d.]+) ms",
        toolkit):
    results["micro"]["layout_" + label.replace(" ", "_")] = {"create_ms": float(create),
                                                              "first_frame_ms": float(frame)}
for who, key in (("bare window", "bare"), ("install wizard", "wizard")):
    m = re.search(who + r" *: \d+ posted.*?during the flood \((\d+)/s\), all \d+ after ([\d.]+) ms \((\d+)/s\)"
                  r"; frames painted during the flood: (\d+)", toolkit)
    r = re.search(who + r" *: round trips (\d+) answered, (\d+) timed out.*?median ([\d.]+) ms, "
                  r"p90 ([\d.]+) ms, max ([\d.]+) ms", toolkit)
    if m and r:
        results["micro"]["progress_" + key] = {
            "handled_per_s_in_flood": int(m.group(1)), "handled_per_s_to_drain": int(m.group(3)),
            "drain_ms": float(m.group(2)), "frames_in_flood": int(m.group(4)),
            "round_trips": int(r.group(1)), "round_trip_timeouts": int(r.group(2)),
            "round_trip_median_ms": float(r.group(3)), "round_trip_p90_ms": float(r.group(4)),
            "round_trip_max_ms": float(r.group(5))}
upload = re.search(r"upload, both exchanges.*?median +([\d.]+) ms +min +([\d.]+) ms +max +([\d.]+) ms",
                   open(upload_out).read())
if upload:
    results["micro"]["upload_ms"] = {"median": float(upload.group(1)), "min": float(upload.group(2)),
                                     "max": float(upload.group(3))}
results["dll_bytes"] = os.path.getsize(dll)
json.dump(results, open(results_json, "w"), indent=1)

inst = results["installers"]


def cell(metric, kind, scale=1.0, digits=0):
    s = inst.get(metric, {}).get(kind)
    if not s:
        return "-"
    f = "%%.%df" % digits
    return (f + " (" + f + "-" + f + ")") % (s["median"] / scale, s["min"] / scale, s["max"] / scale)


def ratio(metric, a, b):
    x, y = inst.get(metric, {}).get(a), inst.get(metric, {}).get(b)
    return "%.2f" % (x["median"] / y["median"]) if x and y and y["median"] else "-"


def verdict(ok):
    return "met" if ok else "MISSED"


med = lambda metric, kind: inst[metric][kind]["median"]
rows = [
    ("start -> visible wizard, ms", "visible_ms", 1, 0,
     "<= 0.8 x MUI2 and <= 1.2 x floor: " + verdict(
         med("visible_ms", "ours") <= 0.8 * med("visible_ms", "mui2")
         and med("visible_ms", "ours") <= 1.2 * med("visible_ms", "floor"))),
    ("RSS once visible, MB", "rss_kb", 1024, 1,
     "<= MUI2 + 8 MB: " + verdict(med("rss_kb", "ours") <= med("rss_kb", "mui2") + 8 * 1024)),
    ("CPU in 5 s idle, process, ms", "idle_cpu_ms", 1, 0, "about 0"),
    ("CPU in 5 s idle, wineserver, ms", "idle_wineserver_ms", 1, 0, ""),
    ("install click -> finish page, ms", "install_ms", 1, 0, ""),
]
print()
print("installers, %d interleaved rounds: median (min-max)" % results["rounds"])
head = "%-34s %-20s %-20s %-20s %-9s %-10s %s" % ("figure", "ours", "MUI2", "floor", "ours/MUI2",
                                                   "ours/floor", "target")
print(head)
print("-" * len(head))
for label, metric, scale, digits, target in rows:
    print("%-34s %-20s %-20s %-20s %-9s %-10s %s" % (
        label, cell(metric, "ours", scale, digits), cell(metric, "mui2", scale, digits),
        cell(metric, "floor", scale, digits), ratio(metric, "ours", "mui2"),
        ratio(metric, "ours", "floor") if metric != "install_ms" else "-", target))
print("%-34s %-20s %-20s %-20s" % ("plug-in DLL, stripped, KiB", "%.0f" % (results["dll_bytes"] / 1024),
                                   "(no plug-in)", "-"))
print()
micro = results["micro"]
print("micro-benchmarks")
w, b = micro.get("progress_wizard"), micro.get("progress_bare")
if w and b:
    print("  progress 2026 handled while flooded 2 s: wizard %d/s, bare Wine window %d/s (target 50000/s: %s)"
          % (w["handled_per_s_in_flood"], b["handled_per_s_in_flood"],
             verdict(w["handled_per_s_in_flood"] >= 50000)))
    print("  round trips answered meanwhile: %d, %d timed out; latency median %.2f ms, max %.2f ms;"
          " frames painted in the flood: %d"
          % (w["round_trips"], w["round_trip_timeouts"], w["round_trip_median_ms"],
             w["round_trip_max_ms"], w["frames_in_flood"]))
for key in ("install", "uninstall", "message_box"):
    layout = micro.get("layout_" + key)
    if layout:
        print("  layout %-12s from the embedded package: Create %.2f ms, to first frame %.2f ms (median of 20)"
              % (key.replace("_", " "), layout["create_ms"], layout["first_frame_ms"]))
if "upload_ms" in micro:
    u = micro["upload_ms"]
    print("  statistics upload on loopback: median %.2f ms (min %.2f, max %.2f) (target 30 ms: %s)"
          % (u["median"], u["min"], u["max"], verdict(u["median"] <= 30)))
print("results: " + results_json)
