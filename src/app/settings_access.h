#pragma once
// SettingsAccess: how the desktop program reaches the settings file (the front ends share it;
// see program/settings_access.h).

#include "program/settings_access.h"

namespace corvane::app {

using program::SettingsAccess;

}  // namespace corvane::app
