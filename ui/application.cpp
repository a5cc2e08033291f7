#include "ui/application.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <cstdio>

#include "ondulix_version.h"
#include "platform/errors.h"
#include "platform/temporary_files.h"
#include "ui/ColorTest.h"
#include "ui/about.h"
#include "ui/command_line.h"
#include "ui/error_box.h"
#include "ui/information.h"
#include "ui/main_window.h"
#include "ui/options.h"
#include "ui/translations.h"

// The resources are compiled into the ui library; naming them keeps the
// linker from leaving them out of the program.
static void InitResources() { Q_INIT_RESOURCE(ondulix); }

void SetUpApplication(QApplication& application)
{
    InitResources();
    QApplication::setApplicationVersion(QString::fromLatin1(OndulixVersion));
    application.setWindowIcon(QIcon(QStringLiteral(":/ondulix-32.png")));
    // The user's languages: the locale's default, which the tests fix.
    InstallTranslations(application, QLocale());
}

template <class Form>
Form* TForms::Create()
{
    auto form = std::make_unique<Form>();
    Form* created = form.get();
    forms_.push_back(std::move(form));
    return created;
}

TForms::TForms()
    : BackGround(Create<TBackGround>()), AboutBox(Create<TAboutBox>()), HelpBox(Create<THelpBox>()),
      SelectBox(Create<TSelectBox>()), TestFormula(Create<TTestFormula>())
{
    BackGround->AboutBox = AboutBox;
    BackGround->HelpBox = HelpBox;
    BackGround->SelectBox = SelectBox;
    BackGround->TestFormula = TestFormula;
}

TForms::~TForms()
{
    while (!forms_.empty())
        forms_.pop_back();
}

namespace {

QtMessageHandler nextHandler = nullptr;

// Qt warns at every start where XDG_RUNTIME_DIR is unset (as for root) and
// then uses a folder of its own: nothing for the user to act on.
void DropStartUpNoise(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (nextHandler)
        nextHandler(type, context, message);
}

QStringList RawArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int Leave(const StartRequest& request)
{
    std::fputs(request.Text.toUtf8().constData(), *request.ExitStatus == 0 ? stdout : stderr);
    return *request.ExitStatus;
}

} // namespace

void QuietStartUpNoise()
{
    const QtMessageHandler previous = qInstallMessageHandler(DropStartUpNoise);
    if (previous != DropStartUpNoise)
        nextHandler = previous;
}

int RunOndulix(int argc, char* argv[])
{
    QuietStartUpNoise();
    // A save past ulimit -f fails with a message instead of killing the
    // program, and a save interrupted by a signal leaves no temporary file.
    IgnoreFileSizeSignal();
    RemoveTemporariesOnTermination();
    // --help and --version answer where there is no display too, before the
    // application object; anything else waits until it has taken its own
    // options (-platform...) out.
    if (const StartRequest early = ReadCommandLine(RawArguments(argc, argv)); early.ExitStatus == 0)
        return Leave(early);
    QApplication application(argc, argv);
    try {
        SetUpApplication(application);
        const StartRequest start = ReadCommandLine(QApplication::arguments());
        if (start.ExitStatus)
            return Leave(start);
        TForms forms;
        forms.BackGround->ShowAtStart();
        if (!start.Picture.isEmpty())
            forms.BackGround->OpenPicture(start.Picture);
        QApplication::exec();
    } catch (const AppError& error) {
        ShowStandardErrorBox(nullptr, ApplicationTitle(), ErrorBoxText(QString::fromUtf8(error.what())));
    }
    return 0;
}
