#pragma once
// The settings access lives in the program (program/settings_access.h); the dialogs name it
// from here.

#include "program/settings_access.h"

namespace corvane::app {
using program::SettingsAccess;
}  // namespace corvane::app
