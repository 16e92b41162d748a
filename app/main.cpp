// Tube Sort. Flags: --headless, --frames N, --capture FILE, --width W, --height H.
#include "DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/present/Application.h"

int main(int argc, char** argv) {
  eng::Application app(eng::AppOptions::FromArgs(argc, argv));
  if (!app.Open()) return 1;
  demo::BuildDemoScene(eng::GetWorld());
  return app.Run();
}
