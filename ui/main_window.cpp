#include "ui/main_window.h"

#include <QCloseEvent>
#include <QIcon>
#include <QScreen>
#include <new>

#include "engine/deep/deep_draw.h"
#include "engine/deep_dialog.h"
#include "engine/draw.h"
#include "engine/formulas.h"
#include "engine/parameter_fields.h"
#include "engine/parameters.h"
#include "engine/sample_sink.h"
#include "engine/start_up.h"
#include "platform/errors.h"
#include "platform/float_env.h"
#include "engine/view_text.h"
#include "platform/codecs/picture_format.h"
#include "ui/ColorTest.h"
#include "ui/about.h"
#include "ui/credits.h"
#include "ui/dialog_form.h"
#include "ui/drawing_runner.h"
#include "ui/error_box.h"
#include "ui/information.h"
#include "ui/menu_bar.h"
#include "ui/picture_colours.h"
#include "ui/picture_dialogs.h"
#include "ui/status_line.h"
#include "ui/timing_log.h"
#include "ui/user_settings.h"
#include "ui/view_navigator.h"
#include "ui/window_canvas.h"

TBackGround::TBackGround()
{
    setObjectName(QStringLiteral("BackGround"));
    setWindowTitle(QStringLiteral("Ondulix - ") + RightsNoticeText());
    setWindowIcon(QIcon(QStringLiteral(":/ondulix-32.png")));
    // The title bar offers the system menu, minimise and close, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setMenuBar(new TMenuBar(this));
    Canvas = new TWindowCanvas(this);
    setCentralWidget(Canvas);
    Canvas->setFocus();
    Status = new TStatusLine(this);
    setStatusBar(Status);
    colours_ = std::make_unique<TPictureColours>();
    Runner = new TDrawingRunner(this);
    Runner->KeepsSamples = true;
    // Each row comes on the screen in the colouring in force.
    Runner->ShowRows = [this](const std::vector<TDrawingRunner::FinishedRow>& rows) {
        for (const auto& row : rows) {
            const auto shown = colours_->Arrive(row.Y, row.Pixels, row.Escapes, row.Exponents);
            Canvas->DrawRow(row.Y, shown.data(), static_cast<int>(shown.size()));
        }
    };
    Runner->ShowProgress = [this](std::int64_t done, std::int64_t total) { Status->ShowProgress(done, total); };
    Exporter = new TDrawingRunner(this);
    Exporter->ShowProgress = [this](std::int64_t done, std::int64_t total) {
        Status->ShowExportProgress(done, total);
    };
    // An export leaves the trap as it found it, while the window's drawings
    // change it meanwhile.
    Exporter->TakesBackTrapState = false;
    Navigator = new TViewNavigator(Canvas);
    deepCache_ = std::make_unique<DeepReferenceCache>();
    CreateMenu();
    SetUpColours();

    ShowModal = [](QDialog& dialog) { return dialog.exec(); };
    OpenPictureDialog = [this] { return ExecuteOpenPictureDialog(this); };
    SavePictureDialog = [this] { return ExecuteSavePictureDialog(this); };
    ExportDialog = [this] { return AskForExport(); };
    ShowErrorBox = [this](const QString& caption, const QString& text) { ShowStandardErrorBox(this, caption, text); };
    ConfirmBox = [this](const QString& caption, const QString& text) {
        return AskStandardQuestion(this, caption, text);
    };

    RunCommand([this] { FormCreate(); });
    SetUpSteering();
    resize(SizeForWholePicture());
}

// Nothing may draw into the engine or the image once they are gone.
TBackGround::~TBackGround() { StopAll(); }

// Stops the drawing and the export under way and waits for them; nothing
// of their commands runs any more.
void TBackGround::StopAll()
{
    Runner->Abandon();
    Exporter->Abandon();
    Session.Cancel();
}

void TBackGround::FormCreate()
{
    Fractal = std::make_unique<TFractal>();
    Bitmap = std::make_unique<TBitmap>();
    BindAtStart(*Fractal, *Bitmap);
    Session.SetArea({Fractal->Width, Fractal->Height});
    fixedArea_ = Session.Area();
    imageWidth_ = Bitmap->Width();
    imageHeight_ = Bitmap->Height();
}

void TBackGround::SetArea(std::int32_t width, std::int32_t height)
{
    if (Fractal) {
        Fractal->Width = width;
        Fractal->Height = height;
    }
    Session.SetArea({width, height});
    fixedArea_ = {width, height};
}

void TBackGround::ShowAtStart()
{
    if (RestoreWindow(*this)) {
        show();
        return;
    }
    const QSize size = SizeForWholePicture();
    resize(size);
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
    showMaximized();
}

void TBackGround::RunCommand(const std::function<void()>& command)
{
    try {
        command();
        return;
    } catch (const AppError& error) {
        ShowError(QString::fromUtf8(error.what()));
    } catch (const std::bad_alloc&) {
        ShowError(tr("Mémoire insuffisante"));
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
    }
}

// An error ends the command where it arose.
void TBackGround::ShowError(const QString& message)
{
    ShowErrorBox(ApplicationTitle(), ErrorBoxText(message));
    fp::ArmInvalidTrap();
    Canvas->unsetCursor();
}

// While a drawing runs, the window shows its rows as they come; the command
// redraws the whole image when the drawing has ended. Nothing of an earlier,
// larger picture stays around it.
void TBackGround::RedrawImage()
{
    if (!Bitmap || Drawing())
        return;
    const PictureSize area = Session.Area();
    const bool drawn = Bitmap->Width() == area.Width && Bitmap->Height() == area.Height;
    Canvas->ScalePicture(FillsWindow() && drawn ? QSize(area.Width, area.Height) : QSize());
    Canvas->Draw(0, 0, *Bitmap);
    Canvas->BlackBeyond(Bitmap->Width(), Bitmap->Height());
}

// A drawing is made on the window's image. After a picture of another size
// it starts again white at that size: the engine draws only its own area,
// and what the picture held around it would stay, on the screen and in the
// next save.
void TBackGround::StartOnTheWindowsImage()
{
    if (Bitmap->Width() == imageWidth_ && Bitmap->Height() == imageHeight_)
        return;
    Bitmap->SetSize(0, 0);
    Bitmap->SetSize(imageWidth_, imageHeight_);
    Canvas->BlackBeyond(imageWidth_, imageHeight_);
}

bool TBackGround::Drawing() const { return Runner->Running(); }

bool TBackGround::Exporting() const { return Exporter->Running(); }

// The drawing step of a command: the view it draws is kept (and goes into
// the history), the drawing runs in the background, and `then`, the
// command's later steps, runs when it has ended. A 32-bit view is drawn from
// the engine's fields, which hold it; a deep one by the deep arithmetic,
// with the window's reference orbit.
void TBackGround::DrawView(const SessionView& view, std::function<void()> then)
{
    FollowTheArea();
    StartOnTheWindowsImage();
    Canvas->ScalePicture(FillsWindow() ? QSize(Session.Area().Width, Session.Area().Height) : QSize());
    colours_->Start(SampleKindOf(KindOf(view)), Session.Area().Width, Session.Area().Height);
    Session.Drawn(view);
    ShowDrawingOf(view);
    ShowWhatMayRun();
    Navigator->PointAgain();
    // Set by the worker when the drawing ends well; read once it has ended.
    auto finished = std::make_shared<bool>(false);
    auto keep = [this, view, finished, area = Session.Area(), then = std::move(then)] {
        if (*finished)
            KeepShownPicture(view, area);
        then();
    };
    if (const DeepView* deep = std::get_if<DeepView>(&view)) {
        InBackground(
            [deep = *deep, area = Session.Area(), bitmap = Bitmap.get(), cache = deepCache_.get(),
             finished](const DrawControl& control) {
                DeepDrawOptions options;
                options.Cache = cache;
                // The bar tells the reference orbit's progress, then the rows'.
                options.ReferenceProgress = control.Progress;
                DeepDrawStats stats;
                options.Stats = &stats;
                DrawDeep(deep, {area.Width, area.Height}, *bitmap, control, options);
                LogMoment(stats.ReferenceReused ? "orbite de référence reprise" : "orbite de référence calculée");
                *finished = true;
            },
            Bitmap.get(), std::move(keep));
        return;
    }
    InBackground(
        [fractal = Fractal.get(), kind = KindOf(view), finished](const DrawControl& control) {
            Draw(*fractal, kind, control);
            *finished = true;
        },
        Bitmap.get(), std::move(keep));
}

void TBackGround::InBackground(std::function<void(const DrawControl&)> step, const TBitmap* rows,
                               std::function<void()> then)
{
    Runner->Start(std::move(step), rows, [this, then = std::move(then)](std::exception_ptr error) {
        FollowTheArea();
        PaintDrawnColours();
        Status->HideProgress();
        ShowWhatMayRun();
        Ended(error, then);
        if (const auto waiting = Session.DrawingEnded(Drawing()))
            DrawSteeredView(*waiting);
    });
    Status->ShowProgress(0, 1);
    ShowWhatMayRun();
}

// The end of a drawing step: an error ends the command there, as it would
// have on the interface thread; a stop is no error, and the command goes on.
void TBackGround::Ended(std::exception_ptr error, const std::function<void()>& then)
{
    RunCommand([&] {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const DrawingStopped& stopped) {
            // Stopped for a view that waits: that is no news.
            if (!Session.Waiting())
                Status->Say(QString::fromUtf8(stopped.what()));
        }
        then();
    });
}

// An export under way is lost when the window closes: the user says first.
bool TBackGround::MayLoseTheExport()
{
    return !Exporting() ||
           ConfirmBox(ApplicationTitle(),
                      tr("Un export est en cours : quitter l'annule, sans fichier. Quitter quand même ?"));
}

void TBackGround::closeEvent(QCloseEvent* event)
{
    if (!MayLoseTheExport()) {
        event->ignore();
        return;
    }
    StopAll();
    StopCycling();
    RememberWindow(*this);
    QMainWindow::closeEvent(event);
}

void TBackGround::LoadClick()
{
    RunCommand([this] { LoadCommand(OpenPictureDialog); });
}

void TBackGround::OpenPicture(const QString& name)
{
    RunCommand([this, name] { LoadCommand([name] { return name; }); });
}

void TBackGround::SaveClick()
{
    RunCommand([this] { SaveCommand(); });
}

// The colour cycle stops: its next frame would show the picture again.
void TBackGround::ClearClick()
{
    RunCommand([this] {
        StopCycling();
        Canvas->FillClientRect();
    });
}

void TBackGround::RefreshClick()
{
    RunCommand([this] { RedrawImage(); });
}

void TBackGround::QuitClick()
{
    RunCommand([this] {
        if (!MayLoseTheExport())
            return;
        StopAll();
        Fractal.reset();
        Bitmap.reset();
        close();
    });
}

void TBackGround::FractalClick(FractalKind kind)
{
    RunCommand([this, kind] {
        if (IsEscapeTime(kind))
            EscapeTimeCommand(kind);
        else
            LyapounovCommand();
    });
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

void TBackGround::EscapeTimeCommand(FractalKind kind)
{
    if (!HasEngine())
        return;
    SelectBox->Fractal = Fractal.get();
    const std::optional<SessionView> offered = Session.Offered() ? Session.Current(*Fractal) : std::nullopt;
    SelectBox->Configure(*PagesOf(kind).front(), offered ? &*offered : nullptr);
    if (ShowModal(*SelectBox) != mrOk) {
        SelectBox->RestoreTextsUnderDeep();
        RedrawImage();
        return;
    }
    const PageTexts typed = SelectBox->Entries();
    if (const DeepView* deep = SelectBox->OfferedDeep()) {
        const auto chosen =
            ViewFromDialog(*deep, SelectBox->ShownTexts(), typed, *Fractal, Session.Iterations(), Session.Area());
        if (chosen) {
            SelectBox->RestoreTextsUnderDeep();
            Follow(Session.Chosen(*chosen, Drawing()));
            return;
        }
    }
    Session.DialogTextsStored();
    Status->Say(QString());
    Canvas->setCursor(Qt::WaitCursor);
    StoreTexts(*Fractal, typed);
    DrawView(CaptureView(*Fractal, kind), [this] {
        Canvas->unsetCursor();
        RedrawImage();
    });
}

void TBackGround::LyapounovCommand()
{
    if (!HasEngine())
        return;
    SelectBox->Fractal = Fractal.get();
    SelectBox->Configure(LyapunovCountFields, Session.Offered());
    const auto after = [this] {
        RedrawImage();
        SelectBox->ShowAgain();
    };
    if (ShowModal(*SelectBox) != mrOk) {
        after();
        return;
    }
    Session.DialogTextsStored();
    Status->Say(QString());
    Canvas->setCursor(Qt::WaitCursor);
    StoreTexts(*Fractal, SelectBox->Entries());
    DrawView(CaptureView(*Fractal, FractalKind::Lyapunov), [this, after] {
        Canvas->unsetCursor();
        after();
    });
}

void TBackGround::ExtraLyapounovCommand()
{
    if (!HasEngine())
        return;
    SelectBox->Fractal = Fractal.get();
    SelectBox->Configure(LyapunovRateFields, Session.Offered());
    const int result = ShowModal(*SelectBox);
    // The X offset field served for the starting value: take the texts, then
    // give the field its offset back for the next Julia or Mandelbrot drawing.
    const PageTexts texts = SelectBox->Entries();
    SelectBox->RestoreOffsetText();
    if (result == mrOk) {
        Session.DialogTextsStored();
        Canvas->setCursor(Qt::WaitCursor);
        StoreTexts(*Fractal, texts);
        Canvas->unsetCursor();
    }
    RedrawImage();
    SelectBox->ShowAgain();
}

namespace {

PictureFile WindowPicture(const QString& confirmed)
{
    const std::string name = confirmed.toStdString();
    if (const auto accepted = WindowPictureFile(name))
        return *accepted;
    throw PictureNameError(name);
}

} // namespace

// Charger and Sauvegarder: the file dialog, then, for a confirmed name, the
// load (in the background, with its progress) or the save; the image redraw
// in either case. The extension of the name chooses PNG or JPEG.
void TBackGround::PictureCommand(const std::function<QString()>& dialog, bool inBackground,
                                 const std::function<void(const PictureFile& file, const DrawControl& control)>& act,
                                 const std::function<void()>& after)
{
    if (!HasEngine())
        return;
    const QString confirmed = dialog();
    if (confirmed.isEmpty()) {
        RedrawImage();
        return;
    }
    RememberPictureFolder(confirmed);
    Canvas->setCursor(Qt::WaitCursor);
    const PictureFile file = WindowPicture(confirmed);
    const auto then = [this, after] {
        Canvas->unsetCursor();
        if (after)
            after();
        RedrawImage();
    };
    if (!inBackground) {
        act(file, DrawControl{});
        then();
        return;
    }
    Status->Say(QString());
    Session.LoadingAPicture();
    // The picture loaded keeps its pixels: nothing on the screen to recolour.
    colours_->Forget(Colouring{});
    InBackground([file, act](const DrawControl& control) { act(file, control); }, nullptr, then);
}

// The picture's comments come back with it; a view among them becomes the
// current view once the picture is shown.
void TBackGround::LoadCommand(const std::function<QString()>& name)
{
    loadedComments_.clear();
    loadedDamage_ = {};
    PictureCommand(
        name, true,
        [bitmap = Bitmap.get(), comments = &loadedComments_, damage = &loadedDamage_](const PictureFile& file,
                                                                                      const DrawControl& control) {
            *comments = LoadPicture(file.Path, *bitmap, file.Format, control.Progress, damage);
        },
        [this] { TellWhatWasLoaded(); });
}

// The status bar says what came with the picture: its view or why there is
// none to steer, after the rows that a file cut short or damaged held.
void TBackGround::TellWhatWasLoaded()
{
    const PictureViewOutcome restored = Session.PictureLoaded(loadedComments_);
    shownView_.reset();
    if (restored.Restored) {
        TakeView(*restored.Restored);
        TakeColouring(restored.Colours);
        ShowDrawingOf(*restored.Restored);
        ShowWhatMayRun();
        if (Session.OnScreen())
            KeepShownPicture(*restored.Restored, Session.Area());
    }
    QString said = QString::fromStdString(restored.Message);
    if (loadedDamage_.Found)
        said = tr("%1. %2").arg(QString::fromStdString(IncompletePictureText(loadedDamage_)), said);
    Status->Say(said);
}

// The picture carries the view it shows, when it shows one, with the size of
// the drawing's area.
void TBackGround::SaveCommand()
{
    PictureCommand(SavePictureDialog, false, [this](const PictureFile& file, const DrawControl&) {
        const SessionView* shown = Session.OnScreen();
        const PictureSize area = Session.Area();
        const std::string comment =
            shown ? std::visit([&](const auto& v) { return ViewText(v, area.Width, area.Height, colours_->Shown()); },
                               *shown)
                  : std::string();
        SavePicture(file.Path, *Bitmap, file.Format, comment);
    });
}
