#pragma once
// The services file: one JSON object whose sections configure the local stand-ins, read once at
// start-up (`--services FILE`). Each section is read by its own name; a section this build does
// not know is ignored with a note. Sections and fields (all optional):
//
//   {
//     "network":     {"online": true, "captive_portal": false,
//                     "probe_url": "https://...", "portal_url": "https://..."},
//     "location":    {"country": "vn", "lookup_url": "https://..."},
//     "analytics":   {"max_file_bytes": 4194304, "collector_url": "https://...", "batch_size": 25,
//                     "flush_interval_ms": 5000, "max_queue_bytes": 1048576},
//     "attribution": {"max_file_bytes": 4194304},
//     "remote_config": {"template": "remote.json", "url": "https://...", "latency_ms": 0,
//                       "failure_rate": 0, "timeout_ms": 10000},
//     "firebase":    {"dependency_status": "Available" | "UnavailableMissing" | ...},
//     "ads":         {"all" | "admob" | "applovin" | "fairbid": {"all" | "interstitial" | ...: {...}}},
//     "consent":     {"required": false, "answer": "consent" | "refuse" | "ask"},
//     "seed":        42
//   }
//
// (the "ads" and "consent" fields: platform/local/LocalAdSections.h)
//
// Only https addresses are taken: an http address is refused with a warning and the stand-in
// answers in its place. A file that cannot be read, or does not read as this shape (an unknown
// field, a value out of range), is one error line naming the file and the field; the game
// treats it as bad input and ends with exit status 2. Nothing here throws.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Services.h"

namespace eng {
class JsonReader;
}

namespace platform {

struct ServicesFile {
  // `base` with the file's sections applied; `base` itself when the file has an error.
  LocalServiceOptions options{};
  // "<file>: <field>: <why>"; empty when the file was read.
  std::string error{};
  // Lines worth a look that do not stop the file: ignored sections, refused addresses.
  std::vector<std::string> notes{};

  bool Ok() const { return error.empty(); }
};

// Reads the address at `key` of `section` into `out`: https, or http only on this machine. A
// plain http address elsewhere is refused with a note naming the field and the host (never the
// path or query) and ending in `refusedMeans`; anything else is an error on the field.
void ReadHttpsOrLocalAddress(const eng::JsonReader& section, std::string_view key, std::string& out,
                             std::vector<std::string>& notes, std::string_view refusedMeans);

// Reads the text of a services file; `fileName` names it in the error and the notes.
ServicesFile ParseServicesFile(std::string_view text, const std::string& fileName, const LocalServiceOptions& base = {});

// Records "unknown field" on every member of the section outside `known`; false when there was one.
bool OnlyKnownFields(const eng::JsonReader& section, std::initializer_list<std::string_view> known);

// Reads the file and writes its error (an error line) and notes (warnings) to the log.
ServicesFile ReadServicesFile(const std::filesystem::path& path, const LocalServiceOptions& base = {});

}  // namespace platform
