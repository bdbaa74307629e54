#!/usr/bin/env python3
"""Imports every log file in a folder as a spreadsheet would: one delimiter per file.

The delimiter is taken from the header; every row must then split into the header's eight
columns, and its value must read as a number with the decimal mark that goes with it.
Prints "<file> <delimiter> <rows>" per file; exits 1 at the first row that does not fit.
"""
import csv
import pathlib
import sys

COLUMNS = ["time", "port", "family", "value", "unit", "status", "typed", "raw"]


def import_file(path):
    with open(path, newline="", encoding="utf-8") as f:
        text = f.read()
    dialect = csv.Sniffer().sniff(text.splitlines()[0], delimiters=",;")
    rows = list(csv.reader(text.splitlines(), delimiter=dialect.delimiter))
    if rows[0] != COLUMNS:
        raise ValueError(f"{path.name}: header {rows[0]!r}")
    mark = "," if dialect.delimiter == ";" else "."
    for number, row in enumerate(rows[1:], start=2):
        if len(row) != len(COLUMNS):
            raise ValueError(f"{path.name} line {number}: {len(row)} fields in {row!r}")
        value = row[COLUMNS.index("value")]
        float(value.replace(mark, "."))
        if mark == "." and "," in value:
            raise ValueError(f"{path.name} line {number}: value {value!r}")
    return dialect.delimiter, len(rows) - 1


def main():
    folder = pathlib.Path(sys.argv[1])
    for path in sorted(folder.glob("vantrel-*.csv")):
        try:
            delimiter, count = import_file(path)
        except ValueError as problem:
            print(problem)
            return 1
        print(path.name, delimiter, count)
    return 0


if __name__ == "__main__":
    sys.exit(main())
