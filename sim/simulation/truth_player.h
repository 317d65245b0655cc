#pragma once
// The scripted player that stands in for a person taking screenshots by hand: it plays the
// practice game from the game's own state (never from reading the screen) in virtual time
// and writes every new frame of the browser window with its label, as `corvane simulate
// --frames` labels frames. A resource pack for a style the reader does not know yet is cut
// from these frames.

#include "sim/simulation/simulation.h"

namespace corvane::sim {

struct TruthPlayReport {
    int games = 0;   // finished by the practice game
    int frames = 0;  // written
};

// Plays options.games games of options.theme from options.seed on a simulated desktop and
// writes the frames into options.framesDir (nothing is written when it is empty).
TruthPlayReport playFromTruth(const SimulateOptions& options);

}  // namespace corvane::sim
