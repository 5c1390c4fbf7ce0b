"""Folds the figures of one `./build.sh bench` run into a table and build/bench/results.json.
usage: summarize.py SAMPLES_TSV TOOLKIT_OUTPUT UPLOAD_OUTPUT DLL RESULTS_JSON"""
import json
import os
import re
import statistics
import sys

samples_tsv, toolkit_out, upload_out, dll, results_json = sys.argv[1:6]
KINDS = ("ours", "mui2", "nsisfloor", "nsispadded", "nsispadded500", "floor")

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

inst = results["installers"]


def cell(metric, kind, scale=1.0, digits=0):
    s = inst.get(metric, {}).get(kind)
    if not s:
        return "-"
    f = "%%.%df" % digits
    return (f + " (" + f + "-" + f + ")") % (s["median"] / scale, s["min"] / scale, s["max"] / scale)


def ratio_value(metric, a, b):
    x, y = inst.get(metric, {}).get(a), inst.get(metric, {}).get(b)
    return x["median"] / y["median"] if x and y and y["median"] else None


def ratio(metric, a, b):
    v = ratio_value(metric, a, b)
    return "-" if v is None else "%.2f" % v


def verdict(ok):
    return "met" if ok else "MISSED"


med = lambda metric, kind: inst[metric][kind]["median"]


# The table's ratios, kept with the figures: each is of medians of the same interleaved run.
results["ratios"] = {
    "visible_ours_to_nsisfloor": ratio_value("visible_ms", "ours", "nsisfloor"),
    "visible_ours_to_mui2": ratio_value("visible_ms", "ours", "mui2"),
    "visible_nsisfloor_to_mui2": ratio_value("visible_ms", "nsisfloor", "mui2"),
    "visible_nsispadded_to_nsisfloor": ratio_value("visible_ms", "nsispadded", "nsisfloor"),
    "visible_nsispadded500_to_nsisfloor": ratio_value("visible_ms", "nsispadded500", "nsisfloor"),
    "visible_ours_to_bare": ratio_value("visible_ms", "ours", "floor"),
    "rss_ours_minus_mui2_mib": (med("rss_kb", "ours") - med("rss_kb", "mui2")) / 1024,
}
json.dump(results, open(results_json, "w"), indent=1)
r = results["ratios"]
visible_ok = (r["visible_ours_to_nsisfloor"] is not None and r["visible_ours_to_nsisfloor"] <= 1.10
              and r["visible_ours_to_mui2"] <= 0.95)
rows = [
    ("start -> visible wizard, ms", "visible_ms", 1, 0,
     "<= 1.10 x NSIS floor and <= 0.95 x MUI2: " + verdict(visible_ok)),
    ("RSS once visible, MiB", "rss_kb", 1024, 1,
     "<= MUI2 + 4 MiB: " + verdict(r["rss_ours_minus_mui2_mib"] <= 4)),
    ("CPU in 5 s idle, process, ms", "idle_cpu_ms", 1, 0, "bare window's"),
    ("CPU in 5 s idle, wineserver, ms", "idle_wineserver_ms", 1, 0, ""),
    ("install click -> finish page, ms", "install_ms", 1, 0, ""),
]
columns = (("ours", "ours"), ("mui2", "MUI2"), ("nsisfloor", "NSIS floor"), ("nsispadded", "floor padded"),
           ("floor", "bare window"))
print()
print("installers, %d interleaved rounds: median (min-max)" % results["rounds"])
head = "%-33s " % "figure" + " ".join("%-17s" % c[1] for c in columns) + \
    " %-9s %-9s %s" % ("ours/MUI2", "ours/NSIS", "target")
print(head)
print("-" * len(head))
for label, metric, scale, digits, target in rows:
    print("%-33s " % label + " ".join("%-17s" % cell(metric, k, scale, digits) for k, _ in columns) +
          " %-9s %-9s %s" % (ratio(metric, "ours", "mui2"),
                              ratio(metric, "ours", "nsisfloor") if metric != "install_ms" else "-", target))
print("%-33s %-17s %-17s" % ("plug-in DLL, stripped, KiB", "%.0f" % (results["dll_bytes"] / 1024), "(no plug-in)")
      + "  target <= 500 KB: " + verdict(results["dll_bytes"] <= 500 * 1024))
for kind in sorted(k for k in inst["visible_ms"] if k.startswith("ours-")):
    print("variant %-14s visible %s ms, %s x ours; RSS %s MiB, %+.1f MiB against ours" % (
        kind, cell("visible_ms", kind), ratio("visible_ms", kind, "ours"), cell("rss_kb", kind, 1024, 1),
        (med("rss_kb", kind) - med("rss_kb", "ours")) / 1024))
if r["visible_nsisfloor_to_mui2"] and r["visible_nsispadded_to_nsisfloor"]:
    print("NSIS floor / MUI2 %.2f; padded floor / floor %.2f (%.0f ms for the plug-in's size alone); ours / bare window %.2f"
          % (r["visible_nsisfloor_to_mui2"], r["visible_nsispadded_to_nsisfloor"],
             med("visible_ms", "nsispadded") - med("visible_ms", "nsisfloor"), r["visible_ours_to_bare"]))
if r["visible_nsispadded500_to_nsisfloor"]:
    print("floor padded to 500 KiB / floor %.2f (%.0f ms): the size target's own cost, before any code of a plug-in runs"
          % (r["visible_nsispadded500_to_nsisfloor"],
             med("visible_ms", "nsispadded500") - med("visible_ms", "nsisfloor")))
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
