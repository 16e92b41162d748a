/*
 * Turns a resource path into a file, its text or parsed JSON. LoadJson builds on LoadText, which
 * builds on Find, and Find tests the path before it touches the disk. A failure is logged where it
 * is found, and the callers above pass nullopt on. Nothing is cached, so each load reads the file
 * again.
 */
#include "engine/core/Resources.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

constexpr const char* kExtensions[] = {".json", ".txt", ""};

std::string Quoted(std::string_view path) { return "\"" + std::string(path) + "\""; }

bool HasParentStep(std::string_view path) {
  size_t start = 0;
  // The bound includes path.size(), so "a/" ends after one last empty part. "a/.." splits into "a"
  // and "..", which matches; "..a" does not, since whole parts are compared.
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

bool IsRegularFile(const fs::path& file) {
  std::error_code error;
  return fs::is_regular_file(file, error);
}

std::optional<std::string> ReadWholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // An empty file sets the fail bit on text, not on in, so it comes back as an empty string and
  // not as nullopt.
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

}  // namespace

bool Resources::IsSafePath(std::string_view path) {
  if (path.empty()) return false;
  // File system calls stop at a null character, so the name opened would differ from the name
  // checked.
  if (path.find('\0') != std::string_view::npos) return false;
  if (path.front() == '/' || path.front() == '\\') return false;
  if (path.size() >= 2 && path[1] == ':') return false;  // a drive letter ("C:...")
  return !HasParentStep(path);
}

std::optional<fs::path> Resources::Find(std::string_view resourcePath) {
  if (!IsSafePath(resourcePath)) {
    Log::Error("Refused resource path " + Quoted(resourcePath) + ": it must stay inside the asset folder");
    return std::nullopt;
  }
  const fs::path base = Paths::AssetDir() / fs::path(std::string(resourcePath));
  for (const char* extension : kExtensions) {
    fs::path candidate = base;
    // Appending keeps dots in the name: "data/level.1" becomes "data/level.1.json", where
    // replace_extension would drop ".1".
    candidate += extension;
    if (IsRegularFile(candidate)) return candidate;
  }
  return std::nullopt;
}

bool Resources::Exists(std::string_view resourcePath) {
  // Testing first keeps this query silent, since Find logs a refusal.
  return IsSafePath(resourcePath) && Find(resourcePath).has_value();
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) {
  const std::optional<fs::path> file = Find(resourcePath);
  if (!file) {
    if (!IsSafePath(resourcePath)) return std::nullopt;  // Find logged the refusal
    Log::Error("Missing resource " + Quoted(resourcePath) + " (looked in " + Paths::AssetDir().string() + ")");
    return std::nullopt;
  }
  std::optional<std::string> text = ReadWholeFile(*file);
  if (!text) Log::Error("Cannot read resource " + Quoted(resourcePath) + " from " + file->string());
  return text;
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view resourcePath) {
  const std::optional<std::string> text = LoadText(resourcePath);
  if (!text) return std::nullopt;
  JsonDocument document = ParseJson(*text);
  if (!document) Log::Error("Malformed JSON in resource " + Quoted(resourcePath) + ": " + document.error);
  return std::move(document.value);
}

}  // namespace eng
