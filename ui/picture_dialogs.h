#pragma once
// The file dialogs of Charger and Sauvegarder: the default extension and the
// filter shown first are those of WindowFormat (JPEG), beside the filters of
// every other format that is loaded ("Images PNG"). They open in the folder
// of the last picture chosen (ui/user_settings.h), with no name in it. The
// save dialog asks before replacing a file.
#include <QString>
#include <QStringList>

#include "platform/codecs/picture_format.h"

class QWidget;

// The confirmed file name, or an empty text when the user closed the dialog.
QString ExecuteOpenPictureDialog(QWidget* parent);
QString ExecuteSavePictureDialog(QWidget* parent);

// The file dialog's filter of a format, "Images JPEG (*.jpg *.jpeg)", and
// those of the formats that the window loads and saves, in the table's order.
QString PictureNameFilter(const PictureFormat& format);
QStringList PictureNameFilters();
