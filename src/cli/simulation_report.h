#pragma once
// The report of `corvane simulate`: a run's figures as text for a person or as JSON.

#include <string>

#include "sim/simulation/simulation.h"

namespace corvane::cli {

std::string reportText(const sim::SimulateReport& r);
std::string reportJson(const sim::SimulateReport& r);

}  // namespace corvane::cli
