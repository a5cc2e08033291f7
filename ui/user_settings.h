#pragma once
// The user's settings, kept from one run to the next (QSettings, organisation
// and application "ondulix"): the window's place and size, whether its
// picture fills it, the folder of the pictures last chosen. The settings are the user's file: what does not read
// back as expected leaves the program as on a first run.
#include <QSettings>
#include <QString>

class QWidget;

QSettings UserSettings();

// The window's size, place and state (maximised, full screen) as it closes.
void RememberWindow(const QWidget& window);
// Gives the window the remembered ones, full screen left out; false when
// there are none (or they no longer fit a screen), the window left as it was.
bool RestoreWindow(QWidget& window);

// The folder of the last picture that Charger, Sauvegarder or Exporter was
// given; a name without folder stands for the current one.
void RememberPictureFolder(const QString& file);
// Where their file dialogs open: that folder, or an empty text (the current
// folder) when none is remembered or it is gone.
QString RememberedPictureFolder();

// Whether the window's picture fills its client area ("Vue > Image à la
// taille de la fenêtre") or keeps the program's 809 x 638: anything but a
// remembered yes is the 809 x 638.
bool RememberedFillsWindow();
void RememberFillsWindow(bool fills);
