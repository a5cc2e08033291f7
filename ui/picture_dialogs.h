#pragma once
// The file dialogs of Charger and Sauvegarder: default extension "jpg", the
// filters "Images PNG" and "Images JPEG" (shown first), no name remembered
// from one use to the next. The save dialog asks before replacing a file.
#include <QString>

class QWidget;

// The confirmed file name, or an empty text when the user closed the dialog.
QString ExecuteOpenPictureDialog(QWidget* parent);
QString ExecuteSavePictureDialog(QWidget* parent);
