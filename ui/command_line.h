#pragma once
// The program's command line: `ondulix [IMAGE]`, where IMAGE is a PNG or
// JPEG picture to open as Charger opens one (the desktop entry passes the
// file that "Ouvrir avec" names). --help and --version print and leave; an
// unknown option or a second picture is refused with the usage, in French,
// and exit status 2. Qt's own options (-platform, -style...) were taken out
// by the application object already.
#include <QString>
#include <QStringList>
#include <optional>

struct StartRequest {
    QString Picture; // the picture to open; empty: none
    // Set when the program leaves at once with this status, printing Text on
    // the standard output (status 0) or on the standard error.
    std::optional<int> ExitStatus;
    QString Text;
};

// The arguments as QCoreApplication::arguments() gives them, the program's
// name first.
StartRequest ReadCommandLine(const QStringList& arguments);
