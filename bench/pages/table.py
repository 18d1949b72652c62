#!/usr/bin/env python3
"""Prints the page benchmarks' table from "KEY VALUE" lines (the results
file that bench/run.sh collects). A key seen several times is one sample per
repetition: the table shows its median. Ratios are medians of the ratios of
samples taken back to back."""
import datetime
import os
import statistics
import sys
from collections import defaultdict

PAGES = ["article", "cards", "gallery", "long"]


def load(path):
    values = defaultdict(list)
    with open(path) as lines:
        for line in lines:
            parts = line.split()
            if len(parts) == 2:
                values[parts[0]].append(float(parts[1]))
    return values


def main():
    values = load(sys.argv[1])

    def med(key):
        samples = values.get(key)
        return statistics.median(samples) if samples else float("nan")

    def paired(numerator, denominator):
        pairs = zip(values.get(numerator, []), values.get(denominator, []))
        ratios = [a / b for a, b in pairs if b > 0]
        return statistics.median(ratios) if ratios else float("nan")

    rows = []

    def row(figure, kavra, reference="", ratio="", target="", met=None):
        verdict = "" if met is None else ("met" if met else "MISSED")
        rows.append((figure, kavra, reference, ratio, target, verdict))

    cpu = ""
    try:
        with open("/proc/cpuinfo") as info:
            cpu = next(l.split(":", 1)[1].strip() for l in info if l.startswith("model name"))
    except (OSError, StopIteration):
        pass
    now = datetime.datetime.now().astimezone().strftime("%Y-%m-%d %H:%M %Z")
    print(f"Kavra page benchmarks, {now}, {os.cpu_count()} cores ({cpu})")
    print()

    for page in PAGES:
        ratio = paired(f"pixels.{page}.kavra_ms", f"pixels.{page}.cutycapt_ms")
        row(f"1 page to pixels, {page} (wall)", f"{med(f'pixels.{page}.kavra_ms'):.0f} ms",
            f"cutycapt {med(f'pixels.{page}.cutycapt_ms'):.0f} ms", f"{ratio:.2f}",
            "ratio <= 1", ratio <= 1)
        failures = len(values.get(f"pixels.{page}.kavra_failures", []))
        if failures:
            row(f"  {page}: failed demo-host runs", f"{failures}", "", "", "0", False)
        cpu_ratio = paired(f"pixels.{page}.kavra_cpu_ms", f"pixels.{page}.cutycapt_cpu_ms")
        row(f"  {page} (CPU, user + system)", f"{med(f'pixels.{page}.kavra_cpu_ms'):.0f} ms",
            f"cutycapt {med(f'pixels.{page}.cutycapt_cpu_ms'):.0f} ms", f"{cpu_ratio:.2f}")
    for page in PAGES:
        row(f"2 LoadURL to OnLoadFinished, {page}", f"{med(f'load.{page}.finished_ms'):.1f} ms")
        row(f"  LoadURL to first OnDirty after it", f"{med(f'load.{page}.dirty_ms'):.1f} ms")

    small, full = med("change.small.cpu_ms"), med("change.full.cpu_ms")
    ratio = med("change.ratio_cpu")
    row("3 paint per change, 100 x 100 (CPU)", f"{small:.3f} ms", f"full surface {full:.3f} ms",
        f"{ratio * 100:.1f} %", "<= 5 %", ratio <= 0.05)
    row("  same, wall clock", f"{med('change.small.wall_ms'):.3f} ms",
        f"full surface {med('change.full.wall_ms'):.3f} ms",
        f"{med('change.ratio_wall') * 100:.1f} %")
    row("  bytes changed per change", f"{med('change.small.bytes_changed'):.0f} B",
        f"full surface {med('change.full.bytes_changed'):.0f} B", "",
        "floor 40000 B (100 x 100 x 4)")

    for count in (1, 2, 4):
        rate = med(f"frames.{count}.per_browser")
        lowest = med(f"frames.{count}.lowest_browser")
        share = med(f"frames.{count}.cpu_share")
        target, met = ("", None) if count != 4 else (">= 30 /s per browser", lowest >= 30)
        row(f"4 OnDirty/s per browser, {count} animating", f"{rate:.1f} /s",
            f"lowest {lowest:.1f} /s, CPU {share * 100:.0f} %", "", target, met)

    base = med("memory.1.rss_mb")
    for count in (1, 5, 10, 20):
        row(f"5 resident memory, {count} browser(s)", f"{med(f'memory.{count}.rss_mb'):.1f} MB",
            "no browser " + f"{med('memory.0.rss_mb'):.1f} MB" if count == 1 else
            f"+{(med(f'memory.{count}.rss_mb') - base) / (count - 1):.2f} MB per browser")
    per = med("memory.per_browser_mb")
    row("  increase per browser (1 to 20)", f"{per:.2f} MB", "surface alone 3.69 MB", "",
        "<= 10 MB", per <= 10)

    dirty = med("idle.dirty_per_s")
    repainted = med("idle.repainted_pixels")
    row("6 idle, 4 browsers: paints/s", f"{dirty:.2f} /s",
        f"{repainted:.0f} surface pixels rewritten", "", "0", dirty == 0 and repainted == 0)
    row("  OnDirty/s", f"{dirty:.2f} /s", "", "", "0", dirty == 0)
    row("  CPU time per second", f"{med('idle.cpu_ms_per_s'):.1f} ms/s")

    headers = ("Figure", "Kavra", "Reference", "Ratio", "Target", "")
    widths = [max(len(str(r[i])) for r in rows + [headers]) for i in range(len(headers))]
    for line in [headers] + rows:
        print("  ".join(str(cell).ljust(width) for cell, width in zip(line, widths)).rstrip())


if __name__ == "__main__":
    main()
