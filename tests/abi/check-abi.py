#!/usr/bin/env python3
"""Compares the built library's ABI with the committed baseline.

abidw (libabigail) describes the exported interface of the library as the
public headers define it; abidiff compares that with the baseline. The check
fails when the library removed or changed anything the baseline has: an
exported symbol, a virtual-table position, a type's layout. Additions pass and
are reported: new exported functions, and operations appended after the last
position of an interface that may grow at the end.

abidiff counts every new virtual-table entry as an incompatible change, an
appended one too. So an appended operation is taken out of the new
description (and reported) before the comparison: whatever difference remains
fails, inserted and reordered operations among them.

A frozen contract (--frozen, the legacy library's) grows nowhere: there an
appended operation and a new exported function fail as a removal does.

  check-abi.py --baseline FILE --library LIB --headers DIR... [--frozen]  compare
  check-abi.py --baseline FILE --library LIB --headers DIR... --update    rewrite
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# Interfaces that grow at the end: the library implements IKavraBrowser and
# ITimer, so hosts only call what their header had; IKavraBrowserEvents is
# host-implemented but versioned, so the library calls only what the host's
# header had. IKavraBrowserListener has no version and never grows; the
# value handles' layout is fixed.
APPENDABLE = {"IKavraBrowser", "ITimer", "IKavraBrowserEvents"}

ABIDIFF_ERROR = 1 | 2
ABIDIFF_CHANGE = 4
ABIDIFF_INCOMPATIBLE = 8


def fail(message):
    print("ABI check failed: " + message, file=sys.stderr)
    sys.exit(1)


def require_debug_info(library):
    sections = subprocess.run(["readelf", "-S", "-W", library], check=True,
                              capture_output=True, text=True).stdout
    if ".debug_info" not in sections:
        fail(library + " has no debug information, which abidw reads the types from. "
             "Build it with -g (CMAKE_BUILD_TYPE RelWithDebInfo or Debug).")


def dump(library, headers, output):
    command = ["abidw", "--exported-interfaces-only", "--drop-private-types", "--no-elf-needed",
               "--drop-undefined-syms", "--no-corpus-path", "--no-comp-dir-path",
               "--short-locs", "--out-file", output, library]
    for directory in headers:
        command[1:1] = ["--headers-dir", directory]
    subprocess.run(command, check=True)


def kavra_classes(root):
    """(name, element) of every class declared in namespace KAVRA."""
    for namespace in root.iter("namespace-decl"):
        if namespace.get("name") != "KAVRA":
            continue
        for declaration in namespace.findall("class-decl"):
            yield declaration.get("name"), declaration


def virtual_offset(member):
    offset = member.get("vtable-offset")
    return int(offset) if offset is not None else None


def virtual_members(root):
    """Per KAVRA class: the highest virtual-table offset and the virtual
    operations' linkage names."""
    result = {}
    for name, declaration in kavra_classes(root):
        last, names = result.get(name, (-1, set()))
        for member in declaration.findall("member-function"):
            offset = virtual_offset(member)
            if offset is not None:
                last = max(last, offset)
                names.add(member.find("function-decl").get("mangled-name"))
        result[name] = (last, names)
    return result


def take_out_appended(baseline_root, current_root):
    """Removes operations appended to growable interfaces; returns their names.
    Only operations the baseline does not know count: one that moved to the
    end stays, and the comparison sees it move."""
    known = virtual_members(baseline_root)
    appended = set()
    for name, declaration in kavra_classes(current_root):
        if name not in APPENDABLE or name not in known:
            continue
        last, names = known[name]
        for member in declaration.findall("member-function"):
            offset = virtual_offset(member)
            function = member.find("function-decl")
            if offset is not None and offset > last and function.get("mangled-name") not in names:
                # Itanium C++ ABI: the destructor takes two entries, so an
                # operation's contract position is its offset minus one.
                appended.add("%s::%s at position %d"
                             % (name, function.get("name"), offset - 1))
                declaration.remove(member)
    return sorted(appended)


SUMMARY = re.compile(r"^(Functions|Variables|Function symbols|Variable symbols) changes summary: "
                     r"(\d+) Removed, (?:(\d+) Changed[^,]*, )?(\d+) Added")


def removed_or_changed(report):
    """The summary lines of abidiff's report that count removals or changes."""
    offending = []
    for line in report.splitlines():
        match = SUMMARY.match(line)
        if match and (int(match.group(2)) or int(match.group(3) or 0)):
            offending.append(line)
    return offending


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--baseline", required=True)
    parser.add_argument("--library", required=True)
    parser.add_argument("--headers", required=True, nargs="+")
    parser.add_argument("--update", action="store_true",
                        help="rewrite the baseline from the library")
    parser.add_argument("--frozen", action="store_true",
                        help="the contract never grows: additions fail too")
    args = parser.parse_args()

    require_debug_info(args.library)
    if args.update:
        dump(args.library, args.headers, args.baseline)
        print("wrote " + args.baseline)
        return
    if not os.path.exists(args.baseline):
        fail("no baseline " + args.baseline + "; scripts/update-abi-baseline.sh writes it")

    with tempfile.TemporaryDirectory() as work:
        current = os.path.join(work, "current.abi")
        dump(args.library, args.headers, current)
        baseline_tree = ET.parse(args.baseline)
        current_tree = ET.parse(current)
        appended = [] if args.frozen else take_out_appended(baseline_tree.getroot(),
                                                             current_tree.getroot())
        current_tree.write(current)
        diff = subprocess.run(["abidiff", args.baseline, current],
                              capture_output=True, text=True)

    for operation in appended:
        print("appended: " + operation)
    if diff.stdout:
        print(diff.stdout, end="")
    status = diff.returncode
    if status & ABIDIFF_ERROR:
        fail("abidiff could not compare (exit code %d): %s" % (status, diff.stderr.strip()))
    if status & ABIDIFF_INCOMPATIBLE:
        fail("abidiff reports an incompatible change (exit code %d): a removed symbol, a "
             "moved virtual-table position or a changed type, as listed above" % status)
    offending = removed_or_changed(diff.stdout)
    if offending:
        fail("the baseline's interface changed: " + "; ".join(offending))
    if args.frozen and status & ABIDIFF_CHANGE:
        fail("the contract is frozen, but the library exports more than the baseline has, "
             "as listed above")
    if status or appended:
        print("ABI of the baseline kept; the additions above are new. "
              "scripts/update-abi-baseline.sh takes them into the baseline.")
    else:
        print("ABI identical to the baseline")


if __name__ == "__main__":
    main()
