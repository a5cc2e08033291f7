#pragma once
// Whether the window's picture fills its client area ("Vue > Image à la
// taille de la fenêtre") or keeps the program's 809 x 638, remembered from
// one run to the next in the user's settings (QSettings, organisation and
// application "ondulix"). Anything but a remembered yes is the 809 x 638.

bool RememberedFillsWindow();
void RememberFillsWindow(bool fills);
