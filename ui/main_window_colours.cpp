// The picture's colours: the colouring in force and its recolouring, the
// colour dialog (Paramètres > Formule Couleur) with its live preview, and
// the cycle of the colours.
#include <QAction>
#include <QImage>
#include <QTimer>

#include "engine/formulas.h"
#include "platform/errors.h"
#include "ui/ColorTest.h"
#include "ui/colour_settings.h"
#include "ui/main_window.h"
#include "ui/picture_colours.h"
#include "ui/status_line.h"
#include "ui/timing_log.h"
#include "ui/window_canvas.h"

namespace {

// About 30 frames a second, the palette moving on by two colours a frame:
// a whole turn in about four seconds.
constexpr int CycleMilliseconds = 33;
constexpr double CycleColoursPerFrame = 2;

} // namespace

void TBackGround::SetUpColours()
{
    try {
        colours_->Choose(RememberedColouring());
    } catch (const AppError&) {
        // A colouring out of range in the settings: the default one stays.
    }
    auto* clock = new QTimer(this);
    clock->setTimerType(Qt::PreciseTimer);
    clock->setInterval(CycleMilliseconds);
    connect(clock, &QTimer::timeout, this, &TBackGround::CycleColoursStep);
    RunCycleClock = [clock](bool run) {
        if (run)
            clock->start();
        else
            clock->stop();
    };
}

void TBackGround::RunCycle(bool run)
{
    if (run == cycleRunning_)
        return;
    cycleRunning_ = run;
    RunCycleClock(run);
}

// Makes `colouring` the one in force and recolours the picture at once.
void TBackGround::ChooseColouring(const Colouring& colouring, bool remember)
{
    LogMoment("recoloriage demandé");
    colours_->Choose(colouring);
    if (remember)
        RememberColouring(colouring);
    if (!colours_->ThroughPalette())
        StopCycling();
    ShowColours();
}

// The rows of the last drawing in the colouring in force. While it runs, the
// worker writes into the picture, so only the screen takes them; the picture
// takes them when the drawing ends (PaintDrawnColours).
void TBackGround::ShowColours()
{
    if (!colours_->HasRows() || !Bitmap)
        return;
    if (!Drawing()) {
        colours_->PaintInto(*Bitmap);
        // The preview of the next step shows the colours in force.
        if (shownView_ && colours_->Complete())
            KeepShownPicture(*shownView_, {colours_->Width(), colours_->Height()});
    }
    Canvas->DrawRows(colours_->Height(), colours_->Width(),
                     [this](int y) { return colours_->Arrived(y) ? colours_->Row(y) : nullptr; });
    LogMoment("recoloriage fait");
}

void TBackGround::PaintDrawnColours()
{
    if (colours_->ThroughPalette() && Bitmap)
        colours_->PaintInto(*Bitmap);
}

// The colouring of a loaded picture's view, which is what the picture shows.
// A line without one keeps the palette chosen, coloured by the formula.
void TBackGround::TakeColouring(const Colouring& loaded)
{
    Colouring taken = colours_->Current();
    if (loaded.Source == ColourSource::Palette)
        taken = loaded;
    else
        taken.Source = ColourSource::Formula;
    ChooseColouring(taken, true);
    colours_->Forget(taken);
}

// The picture as the screen shows it, for the colour dialog's preview.
QImage TBackGround::PicturePreview() const
{
    if (!Bitmap || Bitmap->Width() <= 0 || Bitmap->Height() <= 0)
        return {};
    return QImage(reinterpret_cast<const uchar*>(Bitmap->ScanLine(0)), Bitmap->Width(), Bitmap->Height(),
                  static_cast<qsizetype>(Bitmap->BytesPerLine()), QImage::Format_RGB32);
}

// The formula is taken with OK alone, as the colouring; every change of the
// colouring shows on the picture at once, and without OK the colouring
// offered comes back. The cycle of the colours waits meanwhile.
void TBackGround::FormulaCommand()
{
    if (!HasEngine())
        return;
    const Colouring offered = colours_->Current();
    const bool cycling = CyclingColours();
    RunCycle(false);
    TestFormula->OfferColouring(offered, colours_->HasRows());
    TestFormula->ShowPreview(PicturePreview());
    TestFormula->Previewed = [this](const Colouring& colouring) {
        RunCommand([&] {
            ChooseColouring(colouring, false);
            TestFormula->ShowPreview(PicturePreview());
        });
    };
    const bool ok = ShowModal(*TestFormula) == mrOk;
    TestFormula->Previewed = nullptr;
    if (ok) {
        Fractal->SetFormula(FormulaIndexForChoice(TestFormula->FormulaChoice));
        ChooseColouring(TestFormula->ChosenColouring(), true);
    } else if (colours_->Current() != offered) {
        ChooseColouring(offered, false);
    }
    if (cycling && colours_->ThroughPalette())
        RunCycle(true);
    else if (cycling)
        StopCycling();
    RedrawImage();
}

bool TBackGround::CyclingColours() const { return cyclingAction_ != nullptr && cyclingAction_->isChecked(); }

void TBackGround::ColourCyclingClick()
{
    RunCommand([this] {
        if (!CyclingColours()) {
            StopCycling();
            return;
        }
        if (!colours_->ThroughPalette()) {
            Colouring palette = colours_->Current();
            palette.Source = ColourSource::Palette;
            ChooseColouring(palette, true);
            Status->Say(tr("Coloriage par la palette « %1 » pour le cycle des couleurs")
                            .arg(QString::fromStdString(palette.Colours.Name)));
        }
        if (!colours_->HasRows())
            Status->Say(tr("Les couleurs tourneront dès le prochain dessin"));
        RunCycle(true);
    });
}

void TBackGround::CycleColoursStep()
{
    if (!colours_->ThroughPalette())
        return;
    Colouring next = colours_->Current();
    next.Offset = WrappedOffset(next.Offset + CycleColoursPerFrame);
    RunCommand([&] { ChooseColouring(next, false); });
}

// The offset reached is remembered.
void TBackGround::StopCycling()
{
    if (cyclingAction_ != nullptr && cyclingAction_->isChecked())
        cyclingAction_->setChecked(false);
    if (!cycleRunning_)
        return;
    RunCycle(false);
    RunCommand([this] { RememberColouring(colours_->Current()); });
}
