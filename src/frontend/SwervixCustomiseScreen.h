#pragma once
// The customise screen. For now it only leads back to the start screen.
#include "frontend/Screen.h"

class SwervixCustomiseScreen : public UI::Screen {};
