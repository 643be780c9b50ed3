// The values of the status panel beside the board: counts and clock, and
// the emblem figures drawn step by step.
#pragma once

#include <string>

#include "model/rules.h"

namespace vorendal {


// One step of an emblem: an arc, or a fill from a point (r 0).
struct EmblemStep {
    int cx, cy;
    double r;
    int colour;
    double start, end;
};
void drawEmblemSteps(const EmblemStep* steps, int count);
void showCounts(const GameState& s);
void showPossible(const GamePosition& p);
// The time field: a playing time in seconds as mm:ss.
void showTime(double elapsed);

// Four columns right-aligned and a space.
std::string numberField(int n);
// mm:ss of a playing time, minutes past 99 showing their last two digits.
std::string clockText(double elapsed);

}  // namespace vorendal
