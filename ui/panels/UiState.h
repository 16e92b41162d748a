#pragma once
// The screen states of the UI controller: exactly one full-screen panel shows per state.
namespace nUI {

enum class nUIState { None = 0, Menu = 1, Ingame = 2, Endgame = 3, Skin = 4, Setting = 5 };

const char* ToString(nUIState state);

}  // namespace nUI
