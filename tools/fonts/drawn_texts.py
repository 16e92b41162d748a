#!/usr/bin/env python3
"""Collects the characters of every text the game can draw, for the build's font subsetting.

The build hands it a list of text files (one path a line). From C++ sources it takes the
characters of every string and character literal (comments are skipped; log lines are
included, which costs a few glyphs but never misses one); from JSON files the characters of
every string value; from a translation table (a CSV file whose header starts with "Key") the
characters of every cell; from any other file every character. Control characters (line
breaks, tabs) are not drawn and are left out.

Each CJK face (--cjk-face jp=Japanese) is drawn with only while its language is the current
one, apart from the texts every language shows. So the cells of the table's column named for a
face go to that face alone, and every other text (the other columns, among them the language
names each written in its own script, and the strings of the sources) goes to every face.

Writes into --out:
  all.txt               every character, for the Latin fonts (kept on top of their fixed ranges)
  beyond-latin-TAG.txt  per CJK face, its characters outside --latin (the Latin font draws the
                        rest first, so the CJK faces need no copy of them)
  places.tsv            "U+XXXX<TAB>tags<TAB>file:line" per character: the CJK faces that must
                        draw it (comma-separated) and where it first appears, for the coverage
                        test
A file is only rewritten when its content changes. Exit status 2 with one line naming the file
when a listed file is missing, is not UTF-8, or is malformed JSON.
"""
import argparse
import csv
import io
import json
import os
import re
import sys
import unicodedata

SIMPLE_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "a": "\a", "b": "\b", "f": "\f",
                  "v": "\v", "\\": "\\", "'": "'", '"': '"', "?": "?"}
STRING_PREFIX = re.compile(r'(?:u8|u|U|L)?R?"')


class TextFileError(Exception):
    pass


def _literal_bytes(body):
    """The bytes of a C++ string literal's body, escapes resolved (\\x and octal are bytes)."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\" or i + 1 >= len(body):
            out += c.encode("utf-8")
            i += 1
            continue
        e = body[i + 1]
        if e == "x":
            m = re.match(r"[0-9A-Fa-f]+", body[i + 2:])
            digits = m.group(0) if m else ""
            out.append(int(digits, 16) & 0xFF if digits else 0)
            i += 2 + len(digits)
        elif e in "uU":
            n = 4 if e == "u" else 8
            out += chr(int(body[i + 2:i + 2 + n], 16)).encode("utf-8", "surrogatepass")
            i += 2 + n
        elif e in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
        else:
            out += SIMPLE_ESCAPES.get(e, e).encode("utf-8")
            i += 2
    return bytes(out)


def _in_number(source, i):
    """Whether position i is inside a number (a quote there separates digits)."""
    start = i
    while start > 0 and (source[start - 1].isalnum() or source[start - 1] in "_'"):
        start -= 1
    return start < i and source[start].isdigit()


def cpp_literals(source):
    """(line, text) of every string and character literal in a C++ source, comments skipped."""
    i, line, n = 0, 1, len(source)
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            i = source.find("\n", i)
            i = n if i < 0 else i
        elif source.startswith("/*", i):
            end = source.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += source.count("\n", i, end)
            i = end
        elif c == "'" and not _in_number(source, i):  # not a digit separator (1'000)
            j = i + 1
            while j < n and source[j] != "'" and source[j] != "\n":
                j += 2 if source[j] == "\\" else 1
            yield line, _literal_bytes(source[i + 1:j]).decode("utf-8", "replace")
            i = j + 1
        elif c == '"' or (STRING_PREFIX.match(source, i) and (i == 0 or not (source[i - 1].isalnum() or source[i - 1] == "_"))):
            m = STRING_PREFIX.match(source, i)
            start = m.end()
            if m.group(0).endswith('R"'):
                paren = source.find("(", start)
                close = ")" + source[start:paren] + '"'
                end = source.find(close, paren)
                end = n if end < 0 else end
                body, text_end = source[paren + 1:end], end + len(close)
                yield line, body
            else:
                j = start
                while j < n and source[j] != '"' and source[j] != "\n":
                    j += 2 if source[j] == "\\" else 1
                body, text_end = source[start:j], j + 1
                yield line, _literal_bytes(body).decode("utf-8", "replace")
            line += source.count("\n", i, text_end)
            i = text_end
        else:
            if c == "\n":
                line += 1
            i += 1


def json_strings(text):
    """(line, text) of every string value of a JSON document (keys are names, not drawn)."""
    def walk(value):
        if isinstance(value, str):
            yield value
        elif isinstance(value, list):
            for item in value:
                yield from walk(item)
        elif isinstance(value, dict):
            for item in value.values():
                yield from walk(item)
    lines = text.split("\n")
    for value in walk(json.loads(text)):
        # The line is for the message only: the first line that holds the value's opening.
        needle = json.dumps(value, ensure_ascii=False)[:40]
        number = next((k + 1 for k, row in enumerate(lines) if needle in row), 1)
        yield number, value


def table_cells(content, column_faces):
    """(line, text, face) of every cell of a translation table; face is None for the cells every
    language shows. None when the text is not a translation table."""
    rows = csv.reader(io.StringIO(content.removeprefix("\ufeff"), newline=""))
    try:
        header = next(rows)
    except (StopIteration, csv.Error):
        return None
    if not header or header[0] != "Key":
        return None
    faces = [column_faces.get(name) for name in header]
    cells = [(1, name, None) for name in header]
    line = rows.line_num
    try:
        for row in rows:
            # A row the game's reader refuses is still collected, shown by every face: a glyph
            # too many is cheap, a missing one is a box on screen.
            whole = len(row) == len(header)
            cells += [(line + 1, text, faces[i] if whole else None) for i, text in enumerate(row)]
            line = rows.line_num
    except csv.Error:
        return [(1, content, None)]
    return cells


def texts_of(path, column_faces=None):
    try:
        with open(path, encoding="utf-8") as f:
            content = f.read()
    except FileNotFoundError:
        raise TextFileError(f"{path}: listed as a drawn text but missing")
    except UnicodeDecodeError as error:
        raise TextFileError(f"{path}: not UTF-8 ({error.reason} at byte {error.start})")
    if path.endswith((".cpp", ".h", ".hpp", ".cc")):
        return [(line, text, None) for line, text in cpp_literals(content)]
    if path.endswith(".json"):
        try:
            return [(line, text, None) for line, text in json_strings(content)]
        except json.JSONDecodeError as error:
            raise TextFileError(f"{path}: malformed JSON at line {error.lineno}")
    if path.endswith(".csv"):
        cells = table_cells(content, column_faces or {})
        if cells is not None:
            return cells
    return [(k + 1, row, None) for k, row in enumerate(content.split("\n"))]


def drawn_characters(paths, root, column_faces=None):
    """{character: ("file:line" of its first appearance, the faces that draw it)} over the files
    in order; a face set of None means every face."""
    places = {}
    for path in paths:
        shown = os.path.relpath(path, root) if root else path
        for line, text, face in texts_of(path, column_faces):
            for ch in text:
                if unicodedata.category(ch) == "Cc":
                    continue
                place, faces = places.get(ch, (f"{shown}:{line}", set()))
                if faces is not None:
                    faces = None if face is None else faces | {face}
                places[ch] = (place, faces)
    return places


def parse_faces(items):
    """["jp=Japanese", ...] to ({"Japanese": "jp"}, ["jp", ...])."""
    column_faces, tags = {}, []
    for item in items:
        tag, _, column = item.partition("=")
        if not tag or not column:
            raise ValueError(f"a CJK face is given as TAG=COLUMN, not {item!r}")
        column_faces[column] = tag
        tags.append(tag)
    return column_faces, tags


def parse_ranges(text):
    """"U+0020-007E,U+00A0" to a list of (first, last) code points."""
    ranges = []
    for item in filter(None, (p.strip() for p in text.split(","))):
        first, _, last = item.upper().removeprefix("U+").partition("-")
        ranges.append((int(first, 16), int(last or first, 16)))
    return ranges


def write_if_changed(path, content):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == content:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(content)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--list", required=True, help="file listing the text files, one a line")
    parser.add_argument("--latin", required=True, help="code point ranges the Latin fonts always keep")
    parser.add_argument("--out", required=True, help="folder for all.txt, beyond-latin-TAG.txt, places.tsv")
    parser.add_argument("--root", default="", help="paths in places.tsv are shown relative to this")
    parser.add_argument("--cjk-face", action="append", default=[], metavar="TAG=COLUMN",
                        help="a CJK face and the translation column drawn by it alone (jp=Japanese)")
    args = parser.parse_args(argv)
    try:
        with open(args.list, encoding="utf-8") as f:
            paths = [p for p in f.read().splitlines() if p.strip()]
        column_faces, tags = parse_faces(args.cjk_face)
        places = drawn_characters(paths, args.root, column_faces)
        latin = parse_ranges(args.latin)
    except (OSError, TextFileError, ValueError) as error:
        print(f"drawn_texts: {error}", file=sys.stderr)
        return 2
    ordered = sorted(places)
    beyond = [ch for ch in ordered if not any(a <= ord(ch) <= b for a, b in latin)]
    faces_of = {ch: tags if faces is None else [t for t in tags if t in faces] for ch, (_, faces) in places.items()}
    os.makedirs(args.out, exist_ok=True)
    write_if_changed(os.path.join(args.out, "all.txt"), "".join(ordered))
    for tag in tags:
        write_if_changed(os.path.join(args.out, f"beyond-latin-{tag}.txt"),
                         "".join(ch for ch in beyond if tag in faces_of[ch]))
    write_if_changed(os.path.join(args.out, "places.tsv"),
                     "".join(f"U+{ord(ch):04X}\t{','.join(faces_of[ch])}\t{places[ch][0]}\n" for ch in ordered))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
