#pragma once
// Every move is recorded as a command; the undo booster takes back the last one while the
// persisted stock of undos lasts.
#include <functional>
#include <memory>
#include <stack>

#include "engine/core/Signal.h"

namespace nGameplay {
class Tube;
}

namespace nUndoSystem {

class ICommand {
 public:
  virtual ~ICommand() = default;
  virtual void Execute() = 0;
  virtual void Undo() = 0;
};

class MoveBallCommand : public ICommand {
 public:
  MoveBallCommand(nGameplay::Tube* from, nGameplay::Tube* to, int count) : fromTube(from), toTube(to), ballCount(count) {}
  void Execute() override {}  // the move has already been made when it is recorded
  void Undo() override;

  nGameplay::Tube* fromTube;
  nGameplay::Tube* toTube;
  int ballCount;
};

class UndoManager {
 public:
  static inline std::stack<std::unique_ptr<ICommand>> stackCommand;
  // Raised after an undo and after the stock is refilled.
  static inline eng::Signal<> onUndoCountChange;

  static void AddCommand(std::unique_ptr<ICommand> command) { stackCommand.push(std::move(command)); }
  static void ClearCommand() { stackCommand = {}; }
  // The persisted stock, "UndoLeft" in the player data.
  static int UndoLeft();
  static void SetUndoLeft(int value);
  static void ResetUndoCount();
  static void Undo();
};

}  // namespace nUndoSystem
