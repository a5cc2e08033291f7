#pragma once
// The colouring remembered from one run to the next, in the user's settings
// (ui/user_settings.h), as the words of a picture's view line
// (engine/colouring/colouring.h). The settings are the user's file: what does
// not read back as a colouring gives the default one, the formula's.
#include "engine/colouring/colouring.h"

Colouring RememberedColouring();
void RememberColouring(const Colouring& colouring);
