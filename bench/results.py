# Reading the results of the bench/ programs (imported by the bench/run-* scripts).
import json
import os
import re

UNITS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def best_runs(path):
    """The best (lowest real time) iteration of every benchmark in a Google Benchmark JSON file,
    by name without its "/iterations:…" and "/real_time" parts: {name: (ms, counters)}; a
    benchmark that reported an error is printed and left out."""
    with open(path) as f:
        data = json.load(f)
    best = {}
    for b in data["benchmarks"]:
        if b.get("error_occurred"):
            print("ERROR", b["run_name"], b.get("error_message", ""))
            continue
        if b.get("run_type") != "iteration":
            continue
        ms = b["real_time"] * UNITS[b["time_unit"]]
        name = re.sub(r"/(iterations:\d+|real_time)", "", b["run_name"])
        if name not in best or ms < best[name][0]:
            best[name] = (ms, b)
    return best


def paired_runs(path):
    """Runs that carry the time of a read made in the process just before them (read_ms): the
    median ratio of a run to its own read (of an even count the higher middle one), by name as
    best_runs gives it: {name: (ratio, ms, read_ms)}. A run and its read share the machine's
    moment, which the best run and the best read of a benchmark need not; the median leaves out
    one run whose read was slowed alone (a cold cache) as well as one slowed alone."""
    with open(path) as f:
        data = json.load(f)
    runs = {}
    for b in data["benchmarks"]:
        if b.get("error_occurred") or b.get("run_type") != "iteration" or not b.get("read_ms"):
            continue
        ms = b["real_time"] * UNITS[b["time_unit"]]
        name = re.sub(r"/(iterations:\d+|real_time)", "", b["run_name"])
        runs.setdefault(name, []).append((ms / b["read_ms"], ms, b["read_ms"]))
    return {name: sorted(r)[len(r) // 2] for name, r in runs.items()}


def peak_mb(work, name, fallback):
    """Peak resident memory of a process run through `timed NAME`, else the benchmark's own figure."""
    path = os.path.join(work, name + ".time")
    if os.path.exists(path):
        m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", open(path).read())
        if m:
            return int(m.group(1)) / 1024.0
    return fallback


class Goals:
    """Prints each figure against its goal and remembers whether every goal was met."""

    def __init__(self):
        self.ok = True

    def check(self, met):
        self.ok = self.ok and bool(met)
        return "" if met else "   <-- MISSED"

    def finish(self):
        print("goal met" if self.ok else "goal MISSED")
        return 0 if self.ok else 1
