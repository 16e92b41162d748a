#pragma once
// A fresh engine over a headless display of a chosen size, with helpers to stand tubes below a
// board object and to listen to the layout events for the length of a test.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/present/Display.h"
#include "gameplay/Tube.h"
#include "gameplay/grid/GridEvents.h"

namespace testing_layout {

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { OpenDisplay(540, 960); }
  void TearDown() override {
    eng::Engine::Reset();
    eng::Display::Shutdown();
  }

  void OpenDisplay(int width, int height) {
    eng::Engine::Reset();
    eng::DisplayOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    ASSERT_TRUE(eng::Display::Init(options));
  }

  // Tubes of these capacities, in child order, below a new board object at `position`; each
  // tube starts at its own scattered place so a slide is visible.
  eng::Object& MakeBoard(const std::vector<int>& capacities, eng::Vec3 position = {}) {
    eng::Object& board = eng::GetWorld().CreateObject("Board");
    board.GetTransform().SetPosition(position);
    for (size_t i = 0; i < capacities.size(); ++i) {
      eng::Object& object = eng::GetWorld().CreateObject("Tube" + std::to_string(i), &board);
      object.GetTransform().SetPosition({-20.0f + 3.0f * float(i), 10.0f - float(i), 0});
      auto& tube = object.AddComponent<nGameplay::Tube>();
      tube.InitTubeSize(capacities[i]);
      tubes.push_back(&tube);
    }
    return board;
  }

  eng::Vec3 At(size_t i) const { return tubes.at(i)->GetTransform().Position(); }

  std::vector<nGameplay::Tube*> tubes;
};

// Counts the triggers of one event while it lives.
template <class Event>
class EventCounter {
 public:
  EventCounter() : id_(Event::Register([this] { ++count; })) {}
  ~EventCounter() { Event::Unregister(id_); }
  EventCounter(const EventCounter&) = delete;
  EventCounter& operator=(const EventCounter&) = delete;
  int count = 0;

 private:
  int id_;
};

}  // namespace testing_layout
