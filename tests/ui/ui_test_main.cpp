// The interface tests' main: Qt's offscreen platform unless another one is
// asked for, set before the application object exists (test discovery runs
// this program at build time, where there may be no display), a fixed
// locale, and the user's settings in a folder of this run's own, so that no
// test reads or writes the user's, nor another run's.
#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>

#include "ui/application.h"

namespace {

// The offscreen platform says, for every window shown, that it cannot pass
// size hints on, and for every list opened, that it cannot raise it nor grab
// the keyboard; nothing the tests look at depends on them.
QtMessageHandler standardHandler = nullptr;

void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    for (const char* noise : {"propagateSizeHints", "This plugin does not support raise()",
                              "This plugin does not support grabbing the keyboard"})
        if (message.contains(QLatin1String(noise)))
            return;
    if (standardHandler)
        standardHandler(type, context, message);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    standardHandler = qInstallMessageHandler(QuietMessages);
    QApplication application(argc, argv);
    std::setlocale(LC_ALL, "C"); // the application object took the machine's
    QLocale::setDefault(QLocale::c());
    QApplication::setQuitOnLastWindowClosed(false); // the tests close windows
    const QTemporaryDir settings;
    if (!settings.isValid())
        return 1;
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, settings.path());
    SetUpApplication(application);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
