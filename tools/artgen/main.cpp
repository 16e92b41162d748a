// tubesort-artgen: draws every picture the shipped item catalogues name (ball skins and their
// covers, tubes, lids, themes and the shop previews) and the screens' pictures (UI/) into the
// build's asset folder.
//
//   tubesort-artgen --assets <source assets folder> --out <output assets folder> [--font <ttf file>]
#include <cstdio>
#include <string>

#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "tools/artgen/lib/ArtBook.h"
#include "tools/artgen/lib/Glyphs.h"
#include "tools/artgen/lib/UiArt.h"

int main(int argc, char** argv) {
  std::string sourceAssets;
  std::string out;
  eng::CommandLine commandLine("tubesort-artgen",
                               "Draws every skin picture the item catalogues name into an asset folder.");
  commandLine.Text("--assets", "DIR", sourceAssets, "the source asset folder that holds ItemConfigs/")
      .Required()
      .Text("--out", "DIR", out, "the asset folder to write the pictures into")
      .Required()
      .Text("--font", "FILE", artgen::FontFile(), "the bold font the pictures' glyphs are drawn with\n(default: Debian's DejaVu Sans Bold)");
  if (const auto status = commandLine.ParseMain(argc, argv)) return *status;

  eng::Log::SetInfoEnabled(false);
  eng::Paths::SetAssetDir(sourceAssets);
  artgen::ArtReport report = artgen::DrawAllItems(out);
  report.failures += artgen::WriteUiSet(out, report.pictures);
  std::printf("artgen: %d pictures written, %d failed, %d items in a fallback style\n", report.pictures,
              report.failures, report.unstyled);
  return report.failures == 0 && report.pictures > 0 ? 0 : 1;
}
