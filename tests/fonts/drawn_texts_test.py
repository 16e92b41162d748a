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
                                       "--root", self.dir.name, "--cjk-face", "jp=Japanese", "--cjk-face", "kr=Korean",
                                       "--cjk-face", "sc=Chinese"])
        return status, out, errors.getvalue()

    def read(self, out, name):
        with open(os.path.join(out, name), encoding="utf-8") as f:
            return f.read()

    def places(self, out):
        """{code: (faces, place)} from places.tsv."""
        rows = (line.rstrip("\n").split("\t") for line in self.read(out, "places.tsv").splitlines())
        return {code: (faces, place) for code, faces, place in rows}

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
        everything = self.read(out, "all.txt")
        for ch in "Levé关卡—레벨\"/プレイ플¿준비":
            self.assertIn(ch, everything)
        for ch in "注块\n\t":
            self.assertNotIn(ch, everything)
        # Texts outside a translation table are drawn whatever the language: every face has them.
        for tag in ("jp", "kr", "sc"):
            self.assertEqual(self.read(out, f"beyond-latin-{tag}.txt"), "".join(sorted(set("关卡—레벨プレイ플레이준비한"))))
        places = self.places(out)
        self.assertEqual(places["U+5173"], ("jp,kr,sc", "Panel.cpp:5"))
        self.assertEqual(places["U+D50C"], ("jp,kr,sc", "table.json:1"))  # 플
        self.assertEqual(places["U+C900"], ("jp,kr,sc", "titles.txt:2"))  # 준

    def test_each_face_gets_its_own_column_of_the_table_and_the_texts_every_language_shows(self):
        table = ("\ufeffKey,English,Chinese,Japanese,Korean\r\n"
                 "Menu.Play,Play,开始,プレイ,플레이\r\n"
                 "Language.Japanese,日本語,日本語,日本語,日本語\r\n"
                 "Quoted,\"a, b\",\"第\n一\",\"二\",삼\r\n"
                 "Short,only,三\r\n")  # a row the game skips still costs no missing glyph
        status, out, errors = self.run_main([self.write("Localization.csv", table), self.write("Panel.cpp", CPP)])
        self.assertEqual((status, errors), (0, ""))
        beyond = {tag: set(self.read(out, f"beyond-latin-{tag}.txt")) for tag in ("jp", "kr", "sc")}
        shared = set("日本語三") | set("关卡—레벨한")
        self.assertEqual(beyond["sc"], shared | set("开始第一"))
        self.assertEqual(beyond["jp"], shared | set("プレイ二"))
        self.assertEqual(beyond["kr"], shared | set("플레이삼"))
        places = self.places(out)
        self.assertEqual(places["U+5F00"], ("sc", "Localization.csv:2"))   # 开
        self.assertEqual(places["U+8A9E"], ("jp,kr,sc", "Localization.csv:3"))  # 語, a language name
        self.assertEqual(places["U+4E00"], ("sc", "Localization.csv:4"))   # 一, inside a quoted cell
        self.assertEqual(places["U+C0BC"], ("kr", "Localization.csv:4"))   # 삼
        self.assertEqual(places["U+4E09"], ("jp,kr,sc", "Localization.csv:6"))  # 三, after the quoted line break
        self.assertEqual(places["U+B808"], ("jp,kr,sc", "Localization.csv:2"))  # 레: also in a source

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
