#pragma once
// The file dialogs that load and save palettes, GIMP palette files (.gpl):
// the filter "Palettes GIMP (*.gpl)" and that extension added to a name
// typed without one. The save dialog asks before replacing a file.
#include <QString>

class QWidget;

// The confirmed file name, or an empty text when the user closed the dialog.
QString ExecuteOpenPaletteDialog(QWidget* parent);
QString ExecuteSavePaletteDialog(QWidget* parent);
