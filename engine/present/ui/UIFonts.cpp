/*
 * Opens fonts on demand and shares them through one process-wide FontStore, a least-recently-used
 * cache. Chain turns each face of a weight into a FontKey and asks the store for it; Get starts
 * SDL_ttf if needed, then answers from the open fonts or opens the file, evicting one when full.
 * The store owns the fonts, so pointers from Chain are borrowed: a later Chain call may evict
 * them, and CloseAll closes them.
 */
#include "engine/present/ui/UIFonts.h"

#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <set>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace eng {

namespace {

// Open fonts kept at once; the least recently used one closes beyond this. Each distinct
// (face, size, outline) is one entry, so a screen full of text sizes stays far below it.
constexpr size_t kMaxOpenFonts = 48;

// The outline is part of the key because it is set on the font object itself; sharing one font
// between outlined and plain text would change both.
struct FontKey {
  std::string path;
  int faceIndex;
  int pixelSize;
  int outline;
  friend bool operator<(const FontKey& a, const FontKey& b) {
    return std::tie(a.path, a.faceIndex, a.pixelSize, a.outline) < std::tie(b.path, b.faceIndex, b.pixelSize, b.outline);
  }
};

struct OpenFont {
  TTF_Font* font = nullptr;
  uint64_t lastUse = 0;
};

class FontStore {
 public:
  ~FontStore() { CloseAll(); }

  TTF_Font* Get(const FontKey& key) {
    if (!EnsureTtf()) return nullptr;
    ++useClock_;
    if (auto it = open_.find(key); it != open_.end()) {
      it->second.lastUse = useClock_;
      return it->second.font;
    }
    // Failures are kept per face, not per size: one failed open at 32 pixels also stops attempts
    // at 20, while sizes already open are still served above.
    if (failed_.count(key.path + "#" + std::to_string(key.faceIndex))) return nullptr;
    TTF_Font* font = Open(key);
    if (!font) return nullptr;
    // Evicting before the insert keeps the new font out of the candidates: with 48 open, one
    // closes and the count returns to 48.
    if (open_.size() >= kMaxOpenFonts) EvictOldest();
    open_[key] = {font, useClock_};
    return font;
  }

  void CloseAll() {
    // Fonts must close before TTF_Quit tears down the library they depend on; clearing ttfStarted_
    // lets the next Get start it again.
    for (auto& [key, entry] : open_) TTF_CloseFont(entry.font);
    open_.clear();
    if (ttfStarted_) {
      TTF_Quit();
      ttfStarted_ = false;
    }
  }

  size_t Count() const { return open_.size(); }
  void ForgetFailures() { failed_.clear(); }

  CjkStyle cjkStyle = CjkStyle::Japanese;
  std::filesystem::path fontDirOverride;

 private:
  bool EnsureTtf() {
    if (ttfStarted_) return true;
    // A failed start is retried on each Get, but logged only the first time.
    if (TTF_Init() != 0) {
      if (!ttfFailureLogged_) Log::Error(std::string("Text fonts unavailable: ") + TTF_GetError());
      ttfFailureLogged_ = true;
      return false;
    }
    ttfStarted_ = true;
    return true;
  }

  TTF_Font* Open(const FontKey& key) {
    const std::string faceName = key.path + "#" + std::to_string(key.faceIndex);
    std::error_code error;
    if (!std::filesystem::exists(key.path, error)) {
      Log::Error("Font not found: " + key.path);
      failed_.insert(faceName);
      return nullptr;
    }
    TTF_Font* font = TTF_OpenFontIndex(key.path.c_str(), key.pixelSize, key.faceIndex);
    if (!font) {
      Log::Error("Font cannot be opened: " + faceName + " (" + TTF_GetError() + ")");
      failed_.insert(faceName);
      return nullptr;
    }
    if (key.outline > 0) TTF_SetFontOutline(font, key.outline);
    return font;
  }

  void EvictOldest() {
    auto oldest = open_.begin();
    for (auto it = open_.begin(); it != open_.end(); ++it)
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    TTF_CloseFont(oldest->second.font);
    open_.erase(oldest);
  }

  std::map<FontKey, OpenFont> open_;
  std::set<std::string> failed_;  // faces already reported, not retried
  uint64_t useClock_ = 0;
  bool ttfStarted_ = false;
  bool ttfFailureLogged_ = false;
};

FontStore& Store() {
  static FontStore store;
  return store;
}

// The language tag in the file name of a CJK face.
const char* CjkFaceTag(CjkStyle style) {
  switch (style) {
    case CjkStyle::Korean: return "kr";
    case CjkStyle::SimplifiedChinese: return "sc";
    case CjkStyle::Japanese: break;
  }
  return "jp";
}

// Keeps absurd requests (a zero-size rect, a scale gone wild) inside what FreeType handles.
int ClampPixelSize(int pixelSize) { return std::clamp(pixelSize, 1, 512); }

}  // namespace

std::vector<FontFace> UIFonts::Faces(FontWeight weight) {
  const char* weightName = weight == FontWeight::Bold ? "Bold" : "Regular";
  const char* latin = weight == FontWeight::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  return {{latin, 0}, {std::string("NotoSansCJK") + CjkFaceTag(Store().cjkStyle) + "-" + weightName + ".otf", 0}};
}

std::vector<TTF_Font*> UIFonts::Chain(FontWeight weight, int pixelSize, int outlinePixels) {
  std::vector<TTF_Font*> chain;
  const std::filesystem::path dir = FontDir();
  for (const FontFace& face : Faces(weight)) {
    FontKey key{(dir / face.file).string(), face.faceIndex, ClampPixelSize(pixelSize), std::max(outlinePixels, 0)};
    if (TTF_Font* font = Store().Get(key)) chain.push_back(font);
  }
  return chain;
}

// An empty chain also gives 0, which is then no valid index, so callers must check for emptiness
// first.
size_t UIFonts::FontIndexFor(const std::vector<TTF_Font*>& chain, char32_t character) {
  for (size_t i = 0; i < chain.size(); ++i)
    if (TTF_GlyphIsProvided32(chain[i], Uint32(character))) return i;
  return 0;
}

CjkStyle UIFonts::GetCjkStyle() { return Store().cjkStyle; }
void UIFonts::SetCjkStyle(CjkStyle style) { Store().cjkStyle = style; }

std::filesystem::path UIFonts::FontDir() {
  if (!Store().fontDirOverride.empty()) return Store().fontDirOverride;
  return Paths::AssetDir() / "fonts";
}

// Forgetting failures lets missing faces be tried again. Fonts open from the old folder stay
// cached, since the key includes the folder; an empty dir brings back the asset folder.
void UIFonts::SetFontDir(const std::filesystem::path& dir) {
  Store().fontDirOverride = dir;
  Store().ForgetFailures();
}

void UIFonts::CloseAll() { Store().CloseAll(); }
size_t UIFonts::OpenCount() { return Store().Count(); }

}  // namespace eng
