/*
 * Checks JSON reading in two layers. ParseJson turns text into a document, or into one error with
 * its path, line and column; JsonReader then walks a parsed document and reads typed values from
 * it. Readers obtained through Field and Item report into the error list of the reader they came
 * from, so the tests look at the root reader for messages from any depth. A failed read adds its
 * message and reading can go on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/JsonRead.h"

namespace {

using eng::JsonReader;
using eng::ParseJson;

// The column counts characters up to and including the one where the fault shows. In "[1e400]" the
// number ends at character 6, and on the second line of the "a.b[1]" case "-2e999" ends at 7 after
// its leading space. For "[1] [2]" it is 5, the second opening bracket, as one text may hold only
// one value.
TEST(JsonParse, FaultsAnswerAnErrorNamingWhereTheyAre) {
  struct Case {
    const char* text;
    const char* error;  // the whole error, or its start when it ends in "..."
  } cases[] = {
      {R"({"puzzle_id":"x","tubes":[[1e400]]})", "tubes[0][0]: number out of range (line 1, column 32)"},
      {"{\"a\": {\"b\": [1,\n -2e999]}}", "a.b[1]: number out of range (line 2, column 7)"},
      {"[1e400]", "[0]: number out of range (line 1, column 6)"},
      {"1e400", "number out of range (line 1, column 5)"},
      {"", "malformed JSON at line 1, column 0: syntax error..."},
      {R"({"a": tru})", "a: malformed JSON at line 1, column 10: syntax error..."},
      {R"({"a": 1,})", "malformed JSON at line 1, column 9: syntax error..."},
      {"[1] [2]", "malformed JSON at line 1, column 5: syntax error..."},
      {"// note\n{}", "malformed JSON at line 1, column 1: syntax error..."},
  };
  for (const Case& c : cases) {
    const eng::JsonDocument document = ParseJson(c.text);
    EXPECT_FALSE(document) << c.text;
    const std::string expected = c.error;
    // The length is tested first because size() - 3 would wrap round on a shorter text and make
    // substr throw.
    if (expected.size() > 3 && expected.substr(expected.size() - 3) == "...")
      EXPECT_EQ(document.error.rfind(expected.substr(0, expected.size() - 3), 0), 0u) << document.error;
    else
      EXPECT_EQ(document.error, expected);
  }
}

TEST(JsonParse, BuildsTheSameDocumentAsTheLibrary) {
  // Gathers what a parser can easily lose: an escaped letter, the greatest unsigned 64-bit number,
  // which a double cannot hold exactly, null and true inside an array, an empty object, and the
  // key "k" given twice, where the library keeps the later value, 2.
  const char* text = R"({"s": "t\u00e9", "n": [1, -2, 3.5, 18446744073709551615, null, true], "o": {"k": {}}, "k": 1, "k": 2})";
  const eng::JsonDocument document = ParseJson(text);
  // The value is dereferenced next, so a failed parse has to stop the test here.
  ASSERT_TRUE(document) << document.error;
  EXPECT_EQ(*document.value, nlohmann::json::parse(text));
}

TEST(JsonParse, RefusesNestingBeyondItsDepth) {
  // The brackets balance, so depth is the only reason to refuse this text. The limit is inclusive:
  // kMaxJsonDepth levels still parse below, and one more does not.
  const std::string deep = std::string(eng::kMaxJsonDepth + 1, '[') + std::string(eng::kMaxJsonDepth + 1, ']');
  const eng::JsonDocument document = ParseJson(deep);
  EXPECT_FALSE(document);
  EXPECT_NE(document.error.find("nested deeper than"), std::string::npos) << document.error;
  EXPECT_TRUE(ParseJson(std::string(eng::kMaxJsonDepth, '[') + std::string(eng::kMaxJsonDepth, ']')));
}

TEST(JsonReader, TypedReadsNameTheFieldPathOfEveryFault) {
  const nlohmann::json doc = nlohmann::json::parse(R"({
    "text": "t", "flag": true, "whole": 7, "half": 1.5, "round": 3.0, "big": 99999999999, "huge": 1e300,
    "negative": -4, "list": [1, "two", null], "object": {"inner": {"deep": [0, 1]}}
  })");
  const JsonReader in(doc);
  struct Case {
    // A plain function pointer, which lambdas without captures convert to, lets one table mix
    // reads of different types and bounds.
    bool (*read)(const JsonReader&);  // whether the read answered a value
    const char* path;
    const char* error;  // empty: the read succeeds
  };
  using R = const JsonReader&;
  bool (*text)(R) = [](R r) { return r.String().has_value(); };
  bool (*integer)(R) = [](R r) { return r.Int().has_value(); };
  bool (*count)(R) = [](R r) { return r.Int(0, 10).has_value(); };
  bool (*real)(R) = [](R r) { return r.Float().has_value(); };
  bool (*unit)(R) = [](R r) { return r.Float(0, 1).has_value(); };
  bool (*flag)(R) = [](R r) { return r.Bool().has_value(); };
  bool (*seed)(R) = [](R r) { return r.Number(0, 4294967295.0).has_value(); };
  // 0.001f is not exactly 0.001, and widening it to double exposes further digits; the message
  // still has to say 0.001.
  bool (*lifetime)(R) = [](R r) { return r.Float(0.001f, 3600).has_value(); };
  bool (*share)(R) = [](R r) { return r.Number(0.1, 0.7).has_value(); };
  // Kind follows how the number is written: 3.0 is refused as an integer although its value is
  // whole. Size is a separate fault: 99999999999 is an integer too big for int, and 1e300 is
  // beyond both int and float, so these answer "out of range" and not a wrong kind. Bounded reads
  // name the allowed span and the value found.
  const Case cases[] = {
      {text, "text", ""},
      {text, "whole", "whole: expected a string, got integer"},
      {text, "absent", "absent: missing"},
      {flag, "flag", ""},
      {flag, "text", "text: expected a boolean, got string"},
      {integer, "whole", ""},
      {integer, "half", "half: expected an integer, got number"},
      {integer, "round", "round: expected an integer, got number"},
      {integer, "big", "big: number out of range"},
      {integer, "huge", "huge: number out of range"},
      {count, "negative", "negative: expected an integer from 0 to 10, got -4"},
      {real, "half", ""},
      {real, "huge", "huge: number out of range"},
      {real, "list", "list: expected a number, got array"},
      {unit, "half", "half: expected a number from 0 to 1, got 1.5"},
      {seed, "negative", "negative: expected a number from 0 to 4294967295, got -4"},
      {lifetime, "negative", "negative: expected a number from 0.001 to 3600, got -4"},
      {share, "half", "half: expected a number from 0.1 to 0.7, got 1.5"},
  };
  for (const Case& c : cases) {
    const JsonReader field = in.Field(c.path);
    // The error list grows from row to row, so a failing row is measured against its length just
    // before the read and has to add exactly one entry.
    const size_t before = in.Errors().size();
    EXPECT_EQ(c.read(field), std::string(c.error).empty()) << c.path;
    if (*c.error) {
      ASSERT_EQ(in.Errors().size(), before + 1) << c.path;
      EXPECT_EQ(in.Errors().back(), c.error);
    }
  }
  EXPECT_EQ(in.Error(), "whole: expected a string, got integer") << "the first error is kept first";

  const JsonReader list = in.Field("list");
  // Answers the number of elements, here 3.
  EXPECT_EQ(list.ExpectArray(), 3u);
  EXPECT_FALSE(list.Item(1).Int());
  EXPECT_EQ(in.Errors().back(), "list[1]: expected an integer, got string");
  // An index past the end behaves like an absent member: Item still gives a reader, and the fault
  // appears only when a value is read from it.
  EXPECT_FALSE(list.Item(7).Int());
  EXPECT_EQ(in.Errors().back(), "list[7]: missing");
  // The path is built up step by step, with dots between members and brackets for items.
  EXPECT_FALSE(in.Field("object").Field("inner").Field("deep").Item(1).Bool());
  EXPECT_EQ(in.Errors().back(), "object.inner.deep[1]: expected a boolean, got integer");
  EXPECT_FALSE(in.Field("text").ExpectObject());
  EXPECT_EQ(in.Errors().back(), "text: expected an object, got string");
}

TEST(JsonReader, OptionalMembersKeepTheirValueWhenAbsentOrBad) {
  const nlohmann::json doc = nlohmann::json::parse(R"({"n": 5, "bad": "x", "far": 1e300, "s": "v"})");
  // The name given here goes in front of each path, so "bad" is reported as "settings.bad".
  const JsonReader in(doc, "settings");
  int n = 1, absent = 2, bad = 3;
  float far = 4;
  std::string s;
  EXPECT_TRUE(in.Read("n", n));
  // An absent member counts as success and adds no error, so true does not mean that the variable
  // was set.
  EXPECT_TRUE(in.Read("absent", absent));
  EXPECT_TRUE(in.Read("s", s));
  // Has to come before the failing reads, since errors stay in the list once added.
  EXPECT_TRUE(in.Ok());
  EXPECT_FALSE(in.Read("bad", bad));
  EXPECT_FALSE(in.Read("far", far));
  EXPECT_EQ(n, 5);
  EXPECT_EQ(absent, 2);
  EXPECT_EQ(bad, 3);
  EXPECT_EQ(far, 4.0f);
  EXPECT_EQ(s, "v");
  // One entry per failed read, in reading order, with none for the absent member.
  EXPECT_EQ(in.Errors(), (std::vector<std::string>{"settings.bad: expected an integer, got string",
                                                   "settings.far: number out of range"}));
}

}  // namespace
