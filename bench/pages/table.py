#!/usr/bin/env python3
"""Prints the page benchmarks' table from "KEY VALUE" lines (the results
file that bench/run.sh collects). A key seen several times is one sample per
repetition: the table shows its median. Ratios are medians of the ratios of
samples taken back to back. A page figure with a failed run (a capture that
was blank or differed from its reference) is no figure, and so is a WPE
figure with a run whose surface did not show its page.
Usage: table.py RESULTS [WPE_SKIPPED_FILE]; KAVRA_BENCH_FIGURES (e.g. "2 8")
limits the table to those figures."""
import datetime
import math
import os
import statistics
import sys
from collections import defaultdict

PAGES = ["article", "cards", "gallery", "long"]
# Peers of the page-to-PNG figure: label and the target of Kavra's ratio.
PEERS = [("cutycapt", "cutycapt", 1.0), ("wkhtmltoimage", "wkhtmltoimage", 1.0),
         ("chromium", "headless Chromium", 0.25)]


def load(path):
    values = defaultdict(list)
    with open(path) as lines:
        for line in lines:
            parts = line.split()
            if len(parts) == 2:
                try:
                    values[parts[0]].append(float(parts[1]))
                except ValueError:
                    pass
    return values


def main():
    values = load(sys.argv[1])
    figures = os.environ.get("KAVRA_BENCH_FIGURES", "1 2 3 4 5 6 7 8").split()

    def wants(figure):
        return str(figure) in figures

    def med(key):
        samples = values.get(key)
        return statistics.median(samples) if samples else float("nan")

    def paired(numerator, denominator):
        pairs = zip(values.get(numerator, []), values.get(denominator, []))
        ratios = [a / b for a, b in pairs if b > 0]
        return statistics.median(ratios) if ratios else float("nan")

    def count(key):
        return len(values.get(key, []))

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

    repetitions = int(med("pixels.repetitions")) if count("pixels.repetitions") else 0

    def failed(page, tool):
        """Failed runs of a tool on a page; every run fails without a reference."""
        if count(f"pixels.{page}.{tool}.no_reference"):
            return repetitions
        return count(f"pixels.{page}.{tool}.failed")

    if wants(1):
        kavra_failures = 0
        for page in PAGES:
            kavra_failed = failed(page, "kavra")
            kavra_failures += kavra_failed
            kavra = f"{med(f'pixels.{page}.kavra.wall_ms'):.0f} ms"
            if kavra_failed:
                kavra = f"no figure ({kavra_failed} failed)"
            row(f"1 page to PNG, {page} (wall)", kavra, "", "", "", None)
            for tool, label, target in PEERS:
                peer_failed = failed(page, tool)
                reference = f"{label} {med(f'pixels.{page}.{tool}.wall_ms'):.0f} ms"
                if peer_failed:
                    reference = f"{label}: no figure ({peer_failed} failed)"
                if kavra_failed or peer_failed:
                    row(f"  / {label}", "", reference, "no figure", f"<= {target:g}", False)
                    continue
                ratio = paired(f"pixels.{page}.kavra.wall_ms", f"pixels.{page}.{tool}.wall_ms")
                row(f"  / {label}", "", reference, f"{ratio:.2f}", f"<= {target:g}", ratio <= target)
            if not kavra_failed and not failed(page, "cutycapt"):
                row(f"  {page} (CPU, user + system)", f"{med(f'pixels.{page}.kavra.cpu_ms'):.0f} ms",
                    f"cutycapt {med(f'pixels.{page}.cutycapt.cpu_ms'):.0f} ms",
                    f"{paired(f'pixels.{page}.kavra.cpu_ms', f'pixels.{page}.cutycapt.cpu_ms'):.2f}")
        runs = repetitions * len(PAGES)
        row("  blank or wrong PNGs, Kavra", f"{kavra_failures} of {runs} runs", "", "", "0",
            kavra_failures == 0)
        peers = ", ".join(f"{tool} {sum(failed(page, tool) for page in PAGES)}"
                          for tool, _, _ in PEERS)
        row("  blank or wrong PNGs, peers", peers, f"of {runs} runs each")

    if wants(2):
        for page in PAGES:
            row(f"2 LoadURL to OnLoadFinished, {page}", f"{med(f'load.{page}.finished_ms'):.1f} ms")
            row(f"  LoadURL to OnLoadPainted", f"{med(f'load.{page}.painted_ms'):.1f} ms")

    if wants(3):
        small, full = med("change.small.cpu_ms"), med("change.full.cpu_ms")
        ratio = med("change.ratio_cpu")
        row("3 paint per change, 100 x 100 (CPU)", f"{small:.3f} ms", f"full surface {full:.3f} ms",
            f"{ratio:.3f}", "<= 0.10", ratio <= 0.10)
        row("  same, wall clock", f"{med('change.small.wall_ms'):.3f} ms",
            f"full surface {med('change.full.wall_ms'):.3f} ms", f"{med('change.ratio_wall'):.3f}")
        row("  bytes changed per change", f"{med('change.small.bytes_changed'):.0f} B",
            f"full surface {med('change.full.bytes_changed'):.0f} B", "",
            "floor 40000 B (100 x 100 x 4)")

    if wants(4):
        for count_ in (1, 2, 4):
            rate = med(f"frames.{count_}.per_browser")
            lowest = med(f"frames.{count_}.lowest_browser")
            share = med(f"frames.{count_}.cpu_share")
            target, met = ("", None) if count_ != 4 else (">= 50 /s, lowest browser", lowest >= 50)
            row(f"4 OnDirty/s per browser, {count_} animating", f"{rate:.1f} /s",
                f"lowest {lowest:.1f} /s, CPU {share * 100:.0f} %", "", target, met)

    if wants(5):
        base = med("memory.1.rss_mb")
        for count_ in (1, 5, 10, 20):
            row(f"5 resident memory, {count_} browser(s)", f"{med(f'memory.{count_}.rss_mb'):.1f} MB",
                "no browser " + f"{med('memory.0.rss_mb'):.1f} MB" if count_ == 1 else
                f"+{(med(f'memory.{count_}.rss_mb') - base) / (count_ - 1):.2f} MB per browser")
        per = med("memory.per_browser_mb")
        row("  increase per browser (1 to 20)", f"{per:.2f} MB", "surface alone 3.69 MB", "",
            "<= 5 MB", per <= 5)

    if wants(6):
        dirty = med("idle.dirty_per_s")
        repainted = med("idle.repainted_pixels")
        idle_cpu = med("idle.cpu_ms_per_s")
        row("6 idle, 4 browsers: paints", f"{repainted:.0f} pixels rewritten", "", "", "0",
            repainted == 0)
        row("  OnDirty/s", f"{dirty:.2f} /s", "", "", "0", dirty == 0)
        row("  CPU time per second", f"{idle_cpu:.1f} ms/s", "", "", "<= 5 ms/s",
            not math.isnan(idle_cpu) and idle_cpu <= 5)

    if wants(7):
        install = med("compat.start.layer_ms")
        row("7 compatibility layer per document start", f"{install:.3f} ms",
            f"without {med('compat.start.without_ms'):.3f} ms, "
            f"with {med('compat.start.with_ms'):.3f} ms", "", "<= 2 ms",
            not math.isnan(install) and install <= 2)
        row("  same, a feature of it used", f"{med('compat.first_use.layer_ms'):.3f} ms",
            f"without {med('compat.first_use.without_ms'):.3f} ms, "
            f"with {med('compat.first_use.with_ms'):.3f} ms")

    if wants(8):
        wpe_rows(values, row, sys.argv[2] if len(sys.argv) > 2 else None)

    headers = ("Figure", "Kavra", "Reference", "Ratio", "Target", "")
    widths = [max(len(str(r[i])) for r in rows + [headers]) for i in range(len(headers))]
    for line in [headers] + rows:
        print("  ".join(str(cell).ljust(width) for cell, width in zip(line, widths)).rstrip())


def wpe_rows(values, row, skipped_file):
    """Figure 8: the library on WPE (KAVRA_ENGINE=wpe) against the bare WPE
    program, both measured over their whole process trees in interleaved
    rounds. A figure with a failed run of either program is no figure."""
    if skipped_file and os.path.exists(skipped_file):
        with open(skipped_file) as reason:
            row("8 WPE against a bare WPE program", "skipped: " + reason.read().strip())
        return
    rounds = int(statistics.median(values["wpe.rounds"])) if values.get("wpe.rounds") else 0

    def med(key):
        samples = values.get(key)
        return statistics.median(samples) if samples else float("nan")

    def failures(figure):
        return {who: len(values.get(f"wpe.{who}.{figure}.failed", []))
                for who in ("library", "bare")}

    def paired(numerator, denominator):
        pairs = zip(values.get(numerator, []), values.get(denominator, []))
        ratios = [a / b for a, b in pairs if b > 0]
        return statistics.median(ratios) if ratios else float("nan")

    def figure(label, figure, key, unit, digits, target=None, invert=False, bare_label="bare"):
        """One compared row: the library's median, the bare program's, the
        median of the paired ratios (library / bare, or bare / library for a
        rate where more is better) against the target."""
        failed = failures(figure)
        lib, bare = f"wpe.library.{key}", f"wpe.bare.{key}"
        library_text = f"{med(lib):.{digits}f} {unit}"
        bare_text = f"{bare_label} {med(bare):.{digits}f} {unit}"
        if failed["library"]:
            library_text = f"no figure ({failed['library']} of {rounds} failed)"
        if failed["bare"]:
            bare_text = f"{bare_label}: no figure ({failed['bare']} of {rounds} failed)"
        target_text = "" if target is None else f"<= {target:g}"
        if failed["library"] or failed["bare"]:
            row(label, library_text, bare_text, "no figure", target_text,
                None if target is None else False)
            return
        ratio = paired(bare, lib) if invert else paired(lib, bare)
        row(label, library_text, bare_text, f"{ratio:.2f}", target_text,
            None if target is None else (not math.isnan(ratio) and ratio <= target))

    figure("8 WPE: start to OnLoadPainted", "start", "start.shown_ms", "ms", 0, 1.1,
           bare_label="bare, first frame showing the page")
    surface, bare_surface = med("wpe.library.start.surface_ms"), med("wpe.bare.start.shown_ms")
    row("  start to the page on the surface", f"{surface:.0f} ms",
        f"bare {bare_surface:.0f} ms (every run)", f"{surface / bare_surface:.2f}")
    figure("  frames per second, animating", "frames", "frames.per_s", "/s", 1, 1.1,
           invert=True)
    figure("  CPU per frame, process tree", "frames", "frames.cpu_ms_per_frame", "ms", 1, 1.1)
    failed = failures("idle")
    idle = med("wpe.library.idle.cpu_ms_per_s")
    idle_text = f"{idle:.1f} ms/s" if not failed["library"] else \
        f"no figure ({failed['library']} of {rounds} failed)"
    bare_idle = f"bare {med('wpe.bare.idle.cpu_ms_per_s'):.1f} ms/s" if not failed["bare"] else \
        f"bare: no figure ({failed['bare']} of {rounds} failed)"
    row("  idle, 4 views: CPU of the tree", idle_text, bare_idle, "", "<= 10 ms/s",
        not failed["library"] and not math.isnan(idle) and idle <= 10)
    row("  idle, 4 views: frames", f"{med('wpe.library.idle.frames_per_s'):.2f} /s",
        f"bare {med('wpe.bare.idle.frames_per_s'):.2f} /s")
    figure("  PSS of the tree, 1 view", "memory", "memory.1.pss_mb", "MB", 1)
    figure("  PSS of the tree, 4 views", "memory", "memory.4.pss_mb", "MB", 1)
    figure("  PSS per additional view", "memory", "memory.per_view_mb", "MB", 1)
    figure("  anonymous and shared, 1 view", "memory", "memory.1.anon_mb", "MB", 1)
    figure("  same, per additional view", "memory", "memory.per_view_anon_mb", "MB", 1)


if __name__ == "__main__":
    main()
