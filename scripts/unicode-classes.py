#!/usr/bin/env python3
"""Writes devhost/text/unicode_classes.cpp: the ranges of the Unicode general categories the dev host tells
apart, and of the characters East Asian width calls wide or full-width, from this Python's Unicode database. Run
it again when a newer database is wanted."""
import pathlib
import sys
import unicodedata

CLASSES = {
    "kCombiningMarks": ("Mn", "Me"),
    "kFormatCharacters": ("Cf",),
}
# East Asian width: W (wide) and F (full-width), which a terminal draws in two columns; of the characters assigned
# (the database calls unassigned ones wide too).
WIDE = ("W", "F")


def ranges(belongs):
    found = []
    for code in range(0x110000):
        if belongs(chr(code)):
            if found and found[-1][1] == code - 1:
                found[-1][1] = code
            else:
                found.append([code, code])
    return found


def table(name, belongs, what):
    entries = [f"{{0x{first:04x}, 0x{last:04x}}}," for first, last in ranges(belongs)]
    lines, line = [], "   "
    for entry in entries:
        if len(line) + 1 + len(entry) > 120:
            lines.append(line)
            line = "   "
        line += " " + entry
    lines.append(line)
    return f"/// {what}.\nconstexpr CodeRange {name}[] = {{\n" + "\n".join(lines) + "\n};\n"


def category_table(name, categories):
    kinds = " and ".join(categories)
    plural = "ies" if len(categories) > 1 else "y"
    return table(name, lambda c: unicodedata.category(c) in categories, f"General categor{plural} {kinds}")


def main():
    target = pathlib.Path(__file__).resolve().parent.parent / "devhost/text/unicode_classes.cpp"
    tables = "\n".join(category_table(name, categories) for name, categories in CLASSES.items())
    tables += "\n" + table("kWide", lambda c: unicodedata.east_asian_width(c) in WIDE and unicodedata.category(c) != "Cn",
                           "East Asian width " + " and ".join(WIDE))
    # The tables are laid out here, as many ranges to a line as fit; clang-format would align them in columns.
    target.write_text(f"""// Written by scripts/unicode-classes.py from Unicode {unicodedata.unidata_version}; do not edit by hand.
#include "text/unicode_classes.h"

namespace devhost {{

namespace {{

// clang-format off
{tables}// clang-format on

}}  // namespace

bool isCombiningMark(char32_t code)
{{
    return inRanges(kCombiningMarks, code);
}}

bool isFormatCharacter(char32_t code)
{{
    return inRanges(kFormatCharacters, code);
}}

bool isWide(char32_t code)
{{
    return inRanges(kWide, code);
}}

}}  // namespace devhost
""")
    return 0


if __name__ == "__main__":
    sys.exit(main())
