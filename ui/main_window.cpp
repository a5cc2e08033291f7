#include "ui/main_window.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <new>

#include "engine/draw.h"
#include "engine/formulas.h"
#include "engine/parameters.h"
#include "engine/start_up.h"
#include "platform/errors.h"
#include "platform/float_env.h"
#include "platform/jpeg_codec.h"
#include "ui/ColorTest.h"
#include "ui/about.h"
#include "ui/application.h"
#include "ui/credits.h"
#include "ui/dialog_form.h"
#include "ui/information.h"
#include "ui/picture_dialogs.h"
#include "ui/window_canvas.h"

TBackGround::TBackGround()
{
    setObjectName(QStringLiteral("BackGround"));
    setWindowTitle(QStringLiteral("Ondulix - ") + RightsNoticeText());
    setWindowIcon(QIcon(QStringLiteral(":/ondulix-32.png")));
    // The title bar offers the system menu, minimise and close, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    resize(ClientSizeForOuter({DesignedWidth, DesignedHeight}));

    Canvas = new TWindowCanvas(this);
    setCentralWidget(Canvas);
    CreateMenu();

    ShowModal = [](QDialog& dialog) { return dialog.exec(); };
    OpenPictureDialog = [this] { return ExecuteOpenPictureDialog(this); };
    SavePictureDialog = [this] { return ExecuteSavePictureDialog(this); };
    ShowErrorBox = [this](const QString& caption, const QString& text) { ShowStandardErrorBox(this, caption, text); };

    RunCommand([this] { FormCreate(); });
}

TBackGround::~TBackGround() = default;

void TBackGround::FormCreate()
{
    Fractal = std::make_unique<TFractal>();
    Bitmap = std::make_unique<TBitmap>();
    BindAtStart(*Fractal, *Bitmap);
}

void TBackGround::CreateMenu()
{
    const auto menu = [this](const char* name, const QString& title) {
        QMenu* m = menuBar()->addMenu(title);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    const auto item = [this](QMenu* m, const char* name, const QString& caption, void (TBackGround::*handler)()) {
        auto* action = new QAction(caption, m);
        action->setObjectName(QString::fromLatin1(name));
        m->addAction(action);
        connect(action, &QAction::triggered, this, handler);
    };
    const auto separator = [](QMenu* m, const char* name) { m->addSeparator()->setObjectName(QString::fromLatin1(name)); };

    QMenu* image = menu("ImageItem", QStringLiteral("Image"));
    item(image, "Load", QStringLiteral("Charger"), &TBackGround::LoadClick);
    item(image, "Save", QStringLiteral("Sauvegarder"), &TBackGround::SaveClick);
    separator(image, "N1");
    item(image, "Clear", QStringLiteral("Effacer"), &TBackGround::ClearClick);
    item(image, "Refresh", QStringLiteral("Rafraîchir Ecran"), &TBackGround::RefreshClick);
    separator(image, "N2");
    item(image, "Quit", QStringLiteral("Quitter"), &TBackGround::QuitClick);

    QMenu* fractal = menu("FractalMenuItem", QStringLiteral("Fractale"));
    item(fractal, "DoJulia", QStringLiteral("Julia"), &TBackGround::DoJuliaClick);
    item(fractal, "DoMandelbrot", QStringLiteral("Mandelbrot"), &TBackGround::DoMandelbrotClick);
    item(fractal, "DoLyapounov", QStringLiteral("Lyapounov"), &TBackGround::DoLyapounovClick);

    QMenu* parameters = menu("Parameters", QStringLiteral("Paramètres"));
    item(parameters, "Formula", QStringLiteral("Formule Couleur"), &TBackGround::FormulaClick);
    item(parameters, "InitLyapounov", QStringLiteral("Extra Lyapounov"), &TBackGround::InitLyapounovClick);

    QMenu* help = menu("InformationMenuITem", QStringLiteral("Aide"));
    item(help, "HelpMenuItem", QStringLiteral("Information Algorithmes"), &TBackGround::HelpMenuItemClick);
    item(help, "AboutMenuItem", QStringLiteral("A propos de Ondulix"), &TBackGround::AboutMenuItemClick);
}

void TBackGround::ShowAtStart()
{
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - QPoint(DesignedWidth / 2, DesignedHeight / 2));
    showMaximized();
}

void TBackGround::RunCommand(const std::function<void()>& command)
{
    QString message;
    try {
        command();
        return;
    } catch (const AppError& error) {
        message = QString::fromUtf8(error.what());
    } catch (const std::bad_alloc&) {
        message = QStringLiteral("Mémoire insuffisante");
    } catch (const std::exception& error) {
        message = QString::fromUtf8(error.what());
    }
    ShowErrorBox(ApplicationTitle(), ErrorBoxText(message));
    fp::ArmInvalidTrap();
    unsetCursor();
}

void TBackGround::RedrawImage()
{
    if (Bitmap)
        Canvas->Draw(0, 0, *Bitmap);
}

void TBackGround::LoadClick()
{
    RunCommand([this] { LoadCommand(); });
}

void TBackGround::SaveClick()
{
    RunCommand([this] { SaveCommand(); });
}

void TBackGround::ClearClick()
{
    RunCommand([this] { Canvas->FillClientRect(); });
}

void TBackGround::RefreshClick()
{
    RunCommand([this] { RedrawImage(); });
}

void TBackGround::QuitClick()
{
    RunCommand([this] {
        Fractal.reset();
        Bitmap.reset();
        close();
    });
}

void TBackGround::DoJuliaClick()
{
    RunCommand([this] { EscapeTimeCommand(TSelectBox::Configuration::Julia, FractalKind::Julia); });
}

void TBackGround::DoMandelbrotClick()
{
    RunCommand([this] { EscapeTimeCommand(TSelectBox::Configuration::Mandelbrot, FractalKind::Mandelbrot); });
}

void TBackGround::DoLyapounovClick()
{
    RunCommand([this] { LyapounovCommand(); });
}

void TBackGround::InitLyapounovClick()
{
    RunCommand([this] { ExtraLyapounovCommand(); });
}

void TBackGround::FormulaClick()
{
    RunCommand([this] { FormulaCommand(); });
}

void TBackGround::HelpMenuItemClick()
{
    RunCommand([this] {
        ShowModal(*HelpBox);
        RedrawImage();
    });
}

void TBackGround::AboutMenuItemClick()
{
    RunCommand([this] {
        ShowModal(*AboutBox);
        RedrawImage();
    });
}

// The drawing step of the drawing commands, with the view it draws kept.
void TBackGround::DrawView(FractalKind kind)
{
    LastView = CaptureView(*Fractal, kind);
    Draw(*Fractal, kind);
}

void TBackGround::EscapeTimeCommand(TSelectBox::Configuration configuration, FractalKind kind)
{
    if (!HasEngine())
        return;
    SelectBox->Fractal = Fractal.get();
    SelectBox->Configure(configuration);
    if (ShowModal(*SelectBox) == mrOk) {
        setCursor(Qt::WaitCursor);
        StoreEscapeTimeTexts(*Fractal, SelectBox->EscapeTimeEntries());
        DrawView(kind);
        unsetCursor();
    }
    RedrawImage();
}

void TBackGround::LyapounovCommand()
{
    if (!HasEngine())
        return;
    SelectBox->Fractal = Fractal.get();
    SelectBox->Configure(TSelectBox::Configuration::Lyapounov);
    if (ShowModal(*SelectBox) == mrOk) {
        setCursor(Qt::WaitCursor);
        StoreLyapunovCounts(*Fractal, SelectBox->LyapunovCountEntries());
        DrawView(FractalKind::Lyapunov);
        unsetCursor();
    }
    RedrawImage();
    SelectBox->ShowAgainAfterLyapounov();
}

void TBackGround::ExtraLyapounovCommand()
{
    if (!HasEngine())
        return;
    SelectBox->Fractal = Fractal.get();
    SelectBox->Configure(TSelectBox::Configuration::ExtraLyapounov);
    const int result = ShowModal(*SelectBox);
    // The X offset field served for the starting value: take the texts, then
    // give the field its offset back for the next Julia or Mandelbrot drawing.
    const LyapunovRateTexts texts = SelectBox->LyapunovRateEntries();
    SelectBox->RestoreOffsetText();
    if (result == mrOk) {
        setCursor(Qt::WaitCursor);
        StoreLyapunovRates(*Fractal, texts);
        unsetCursor();
    }
    RedrawImage();
    SelectBox->ShowAgainAfterExtraLyapounov();
}

namespace {

// The file that Charger and Sauvegarder act on: .jpg and .jpeg in any case,
// ".jpg" added to a name without extension; any other name is refused with a
// message rather than silently ignored.
std::string PictureFileName(const QString& confirmed)
{
    const std::string name = confirmed.toStdString();
    if (const auto accepted = JpegFileName(name))
        return *accepted;
    throw JpegNameError(name);
}

} // namespace

// Charger and Sauvegarder: the file dialog, then, for a confirmed name, the
// load or save; the image redraw in either case.
void TBackGround::PictureCommand(const std::function<QString()>& dialog,
                                 const std::function<void(const std::string& name)>& act)
{
    if (!HasEngine())
        return;
    const QString confirmed = dialog();
    if (!confirmed.isEmpty()) {
        setCursor(Qt::WaitCursor);
        act(PictureFileName(confirmed));
        unsetCursor();
    }
    RedrawImage();
}

void TBackGround::LoadCommand()
{
    PictureCommand(OpenPictureDialog, [this](const std::string& name) { LoadJpegFile(name, *Bitmap); });
}

void TBackGround::SaveCommand()
{
    PictureCommand(SavePictureDialog, [this](const std::string& name) { SaveJpegFile(name, *Bitmap); });
}

void TBackGround::FormulaCommand()
{
    if (!HasEngine())
        return;
    if (ShowModal(*TestFormula) == mrOk)
        Fractal->SetFormula(FormulaIndexForChoice(TestFormula->FormulaChoice));
    RedrawImage();
}
