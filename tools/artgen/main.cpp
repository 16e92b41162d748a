// tubesort-artgen: draws every picture the shipped item catalogues name (ball skins and their
// covers, tubes, lids, themes and the shop previews) into the build's asset folder.
//
//   tubesort-artgen <source assets folder> <output assets folder> [--font <ttf file>]
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "tools/artgen/lib/ArtBook.h"
#include "tools/artgen/lib/Glyphs.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <source assets folder> <output assets folder> [--font <ttf file>]\n", argv[0]);
    return 2;
  }
  for (int i = 3; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--font") artgen::FontFile() = argv[++i];
  eng::Log::SetInfoEnabled(false);
  eng::Paths::SetAssetDir(argv[1]);
  const artgen::ArtReport report = artgen::DrawAllItems(argv[2]);
  std::printf("artgen: %d pictures written, %d failed, %d items in a fallback style\n", report.pictures,
              report.failures, report.unstyled);
  return report.failures == 0 && report.pictures > 0 ? 0 : 1;
}
