#pragma once
// Moved to tests/testing; kept for the desktop program's tests until they include it there.
#include "testing/test_page.h"

namespace corvane::sim::testing {
using corvane::testing::TestPage;
}  // namespace corvane::sim::testing
