#pragma once
// The settings file lives in the program (program/config_settings.h); the dialogs' tests name
// it from here.

#include "program/config_settings.h"

namespace corvane::app {
using program::ConfigSettings;
}  // namespace corvane::app
