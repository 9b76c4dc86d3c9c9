#!/usr/bin/env python3
"""Generates src/shared/HtmlEntities.inc from the HTML standard's named character references.

  tools/gen_html_entities.py [ENTITIES.json] > src/shared/HtmlEntities.inc
  tools/gen_html_entities.py --data > tools/data/html_entities.json

The table is read from a file in the form of the standard's entities.json
(https://html.spec.whatwg.org/entities.json: each name as written, "&" first, with its
"codepoints"), tools/data/html_entities.json unless another is given. That kept file was written
by --data from Python's html.entities.html5 (Python 3.11.7), which CPython builds from the
standard's entities.json: the 2 231 names, their code points the same. Each name is written
without its "&", sorted by name (byte order, as the decoder's binary search wants), with its
letters in UTF-16 (at most two units).
"""
import json
import os
import sys

HEAD = """\
// Generated from the named character references of the HTML standard ({count} names): the name
// as written after "&" (with its ";", or without it for the old names browsers also read
// bare), and its letters in UTF-16. Sorted by name for a binary search.

"""
KEPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "html_entities.json")


def utf16(codepoints):
    units = []
    for c in codepoints:
        if c > 0xFFFF:
            c -= 0x10000
            units += [0xD800 + (c >> 10), 0xDC00 + (c & 0x3FF)]
        else:
            units.append(c)
    return units


def data_file():
    """The names of Python's table in the standard's form, one a line, sorted."""
    import html.entities

    table = html.entities.html5
    out = ["{"]
    names = sorted(table)
    for i, name in enumerate(names):
        chars = "".join("\\u%04X" % u for u in utf16(ord(c) for c in table[name]))
        points = ", ".join(str(ord(c)) for c in table[name])
        comma = "," if i + 1 < len(names) else ""
        out.append('  "&%s": { "codepoints": [%s], "characters": "%s" }%s' % (name, points, chars, comma))
    out.append("}")
    return "\n".join(out) + "\n"


def inc_file(path):
    with open(path, encoding="utf-8") as f:
        table = json.load(f)
    rows = []
    for key in sorted(table):
        if not key.startswith("&"):
            sys.exit(f"{path}: {key!r} does not start with '&'")
        units = utf16(table[key]["codepoints"])
        if not 1 <= len(units) <= 2:
            sys.exit(f"{path}: {key!r} takes {len(units)} UTF-16 units; the table holds two at most")
        rows.append('{"%s", {%s}, %d},\n' % (key[1:], ", ".join("0x%04X" % u for u in units), len(units)))
    return HEAD.format(count=f"{len(rows):,}".replace(",", " ")) + "".join(rows)


if __name__ == "__main__":
    args = sys.argv[1:]
    if args == ["--data"]:
        sys.stdout.write(data_file())
    elif len(args) <= 1:
        sys.stdout.write(inc_file(args[0] if args else KEPT))
    else:
        sys.exit(__doc__)
