#!/usr/bin/python3
"""Checks a capture that bench/run.sh timed: it must decode, must not be one
flat colour, and must equal the reference capture of the same page by the same
program within a small tolerance. The reference is taken with a settling delay,
when the page has stopped changing, so a blank or half-painted capture differs
from it.

    check-png.py REFERENCE.png                 # the reference alone: decodes, not flat
    check-png.py REFERENCE.png CAPTURE.png

Exit status 0 when the capture passes, 1 (with the reason on standard error)
when it does not. Decoding is Pillow's (Debian python3-pil)."""
import sys

from PIL import Image, ImageChops

# A pixel differs when one of its channels is more than this far off; the
# capture fails when more than this share of its pixels differ.
CHANNEL_TOLERANCE = 16
DIFFERING_SHARE = 0.002


def load(path):
    try:
        with Image.open(path) as image:
            return image.convert("RGB")
    except (OSError, SyntaxError) as error:
        raise SystemExit(f"{path}: does not decode: {error}")


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def main():
    if len(sys.argv) not in (2, 3):
        fail(__doc__)
    reference = load(sys.argv[1])
    checked = reference if len(sys.argv) == 2 else load(sys.argv[-1])
    low, high = zip(*checked.getextrema())
    if low == high:
        fail(f"{sys.argv[-1]}: one flat colour {low}")
    if checked is reference:
        return
    if checked.size != reference.size:
        fail(f"{sys.argv[2]}: {checked.size}, the reference is {reference.size}")
    # Largest channel difference per pixel, as one grey level.
    difference = ImageChops.difference(checked, reference)
    largest = ImageChops.lighter(
        ImageChops.lighter(*difference.split()[:2]), difference.split()[2])
    differing = sum(largest.histogram()[CHANNEL_TOLERANCE + 1:])
    share = differing / (checked.size[0] * checked.size[1])
    if share > DIFFERING_SHARE:
        fail(f"{sys.argv[2]}: {share:.2%} of the pixels differ from the reference "
             f"(at most {DIFFERING_SHARE:.1%}), within {largest.getbbox()}")


if __name__ == "__main__":
    main()
