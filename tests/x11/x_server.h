#pragma once
// Moved to tests/testing; kept for the desktop program's tests until they include it there.
#include "testing/x_server.h"
