#pragma once

#include "tools/levelgen/Layout.h"

#include <string>

namespace levelgen {

// The answer of CheckDeal.
struct DealVerdict {
    bool Dealable = false;
    std::string Problem; // why not, when not
    int Restarts = 0;    // restarts the game's dealer needed over all trial deals
};

// The two rows of pass sizes the game deals with: Relax and daily puzzles, or Combo and Hero.
enum class PassRow { Relax, Combo };

// Whether the game can deal `layout` with the pass sizes of `row`: an even count, then the game's own dealer run on
// it as a level starts, with its face queue, for a few fixed seeds. A layout whose deals keep restarting is refused
// too, so that a level never spends long being dealt. When a deal fails, ReverseDeal tells in the problem whether
// any deal exists. Not thread-safe: the game's dealer draws from the engine's shared generator.
DealVerdict CheckDeal(const Layout& layout, PassRow row);

} // namespace levelgen
