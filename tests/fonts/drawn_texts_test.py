#!/usr/bin/env python3
"""The collector of the drawn texts (tools/fonts/drawn_texts.py) on made-up text files."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../tools/fonts"))
import drawn_texts  # noqa: E402

CPP = r'''// A comment with 注释 is not drawn: "not a string 注"
/* nor this 块
   "quoted 块" */
const char q = '"'; char32_t k = U'한';  const char* a = "Level \u00e9\n";
auto b = u8"关卡 \xE2\x80\x94 tab\t";
auto c = R"raw(레벨 "quoted")raw";
auto d = "two " "parts \"q\""; int n = 1'000'000 + 0xFF'FF;
#include "path/Name.h"
'''

JSON = '{"Menu.Play": {"English": "Play", "Japanese": "\u30d7\u30ec\u30a4", "Korean": "\ud50c\ub808\uc774"},\n "count": 3, "list": ["\u00bfQu\u00e9?"]}'


class Collector(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, content):
        path = os.path.join(self.dir.name, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(content)
        return path

    def run_main(self, paths):
        listing = self.write("texts.list", "\n".join(paths) + "\n")
        out = os.path.join(self.dir.name, "out")
        errors = io.StringIO()
        with contextlib.redirect_stderr(errors):
            status = drawn_texts.main(["--list", listing, "--latin", "U+0020-007E,U+00A0-017F", "--out", out,
                                       "--root", self.dir.name])
        return status, out, errors.getvalue()

    def test_cpp_literals_are_read_with_their_escapes_and_comments_are_not(self):
        literals = list(drawn_texts.cpp_literals(CPP))
        self.assertEqual(literals, [(4, '"'), (4, "한"), (4, "Level é\n"), (5, "关卡 — tab\t"), (6, '레벨 "quoted"'), (7, "two "),
                                    (7, 'parts "q"'), (8, "path/Name.h")])

    def test_json_gives_its_string_values_and_not_its_keys(self):
        values = [text for _, text in drawn_texts.json_strings(JSON)]
        self.assertEqual(values, ["Play", "プレイ", "플레이", "¿Qué?"])

    def test_outputs_split_latin_from_the_rest_and_name_the_first_place(self):
        paths = [self.write("Panel.cpp", CPP), self.write("table.json", JSON), self.write("titles.txt", "Ready\n준비\n")]
        status, out, errors = self.run_main(paths)
        self.assertEqual((status, errors), (0, ""))
        with open(os.path.join(out, "all.txt"), encoding="utf-8") as f:
            everything = f.read()
        for ch in "Levé关卡—레벨\"/プレイ플¿준비":
            self.assertIn(ch, everything)
        for ch in "注块\n\t":
            self.assertNotIn(ch, everything)
        with open(os.path.join(out, "beyond-latin.txt"), encoding="utf-8") as f:
            self.assertEqual(f.read(), "".join(sorted(set("关卡—레벨プレイ플레이준비한"))))
        with open(os.path.join(out, "places.tsv"), encoding="utf-8") as f:
            places = dict(line.rstrip("\n").split("\t") for line in f)
        self.assertEqual(places["U+5173"], "Panel.cpp:5")
        self.assertEqual(places["U+D50C"], "table.json:1")  # 플
        self.assertEqual(places["U+C900"], "titles.txt:2")  # 준

    def test_a_missing_or_unreadable_text_file_stops_the_build_with_its_name(self):
        bad_json = self.write("broken.json", '{"a": ')
        not_utf8 = os.path.join(self.dir.name, "latin1.txt")
        with open(not_utf8, "wb") as f:
            f.write(b"caf\xe9")
        for path, message in [(os.path.join(self.dir.name, "gone.json"), "gone.json: listed as a drawn text but missing"),
                              (bad_json, "broken.json: malformed JSON"), (not_utf8, "latin1.txt: not UTF-8")]:
            status, _, errors = self.run_main([path])
            self.assertEqual(status, 2)
            self.assertIn(message, errors)


if __name__ == "__main__":
    unittest.main()
