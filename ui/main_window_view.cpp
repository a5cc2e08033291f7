// What joins the mouse (TViewNavigator), the keys and the Vue menu, the view
// session that decides where the view goes (engine/view_session.h) and the
// drawing: a step gives a view, which is stored in the engine and drawn in
// the background like any drawing, over a preview of it made of the last
// picture finished.
#include <QRadioButton>

#include "engine/formulas.h"
#include "engine/view_preview.h"
#include "ui/ColorTest.h"
#include "ui/drawing_runner.h"
#include "ui/iterations_dialog.h"
#include "ui/main_window.h"
#include "ui/status_line.h"
#include "ui/view_navigator.h"
#include "ui/window_canvas.h"

void TBackGround::SetUpSteering()
{
    Navigator->PictureSize = [this] {
        return Fractal ? QSize(Session.Area().Width, Session.Area().Height) : QSize();
    };
    Navigator->CanSteer = [this] { return HasEngine() && Session.CanSteer(); };
    Navigator->Steer = [this](const ViewStep& step) {
        if (HasEngine())
            Follow(Session.Step(step, *Fractal, Drawing()));
    };
    Navigator->Pointed = [this](std::optional<PixelPosition> at) {
        const SessionView* drawn = Session.LastDrawn();
        Status->ShowPointer(at && drawn ? PointerText(*drawn, Session.Area().Width, Session.Area().Height, *at)
                                        : QString());
    };
}

// What the session decided after a step, in its order.
void TBackGround::Follow(const SteeringOutcome& outcome)
{
    if (outcome.Message)
        Status->Say(QString::fromStdString(*outcome.Message));
    if (outcome.StopDrawing)
        Runner->RequestStop();
    if (outcome.Draw)
        DrawSteeredView(*outcome.Draw);
}

// A view stored in the engine as it is (a deep one gives it its colour and
// formula), the colour dialog and the formula dialog following its colour
// and formula.
void TBackGround::TakeView(const SessionView& view)
{
    if (const View* shallow = std::get_if<View>(&view)) {
        ApplyView(*Fractal, *shallow);
    } else {
        const DeepView& deep = std::get<DeepView>(view);
        Fractal->BaseColor = deep.BaseColor;
        Fractal->SetFormula(deep.FormulaIndex);
    }
    SelectBox->CurrentColor = Fractal->BaseColor;
    const std::int8_t formula = Fractal->FormulaIndex;
    if (IsEscapeTime(KindOf(view)) && formula >= 0 && formula < FormulaCount)
        TestFormula->RadioButton[static_cast<std::size_t>(formula)]->setChecked(true);
}

// A view from a step or the history, drawn over its preview.
void TBackGround::DrawSteeredView(const SessionView& view)
{
    RunCommand([&] {
        if (!HasEngine())
            return;
        FollowTheArea();
        TakeView(view);
        Canvas->setCursor(Qt::WaitCursor);
        ShowPreview(view);
        const SessionView drawn = IsDeep(view) ? view : SessionView(CaptureView(*Fractal, KindOf(view)));
        DrawView(drawn, [this] {
            Canvas->unsetCursor();
            RedrawImage();
        });
    });
}

// The last picture finished, moved and scaled to the view about to be drawn.
void TBackGround::ShowPreview(const SessionView& view)
{
    if (!shownPicture_ || !shownView_)
        return;
    const PictureSize area = Session.Area();
    const auto map = MapBetween(*shownView_, {shownPicture_->Width(), shownPicture_->Height()}, view, area);
    if (!map)
        return;
    StartOnTheWindowsImage();
    TBitmap preview(area.Width, area.Height);
    ShowMapped(*shownPicture_, *map, area, preview);
    Canvas->DrawPreview(preview);
    // A deep drawing writes only its rows: stopped, its picture keeps the
    // preview around them, as the screen showed it. A 32-bit one starts white.
    if (IsDeep(view))
        Bitmap->Canvas.Draw(0, 0, preview);
}

// At the area's size it was drawn at, which the window's area may have left since.
void TBackGround::KeepShownPicture(const SessionView& view, PictureSize drawnAt)
{
    auto picture = std::make_unique<TBitmap>(drawnAt.Width, drawnAt.Height);
    picture->Canvas.Draw(0, 0, *Bitmap);
    shownPicture_ = std::move(picture);
    shownView_ = view;
}

void TBackGround::ShowDrawingOf(const SessionView& view)
{
    const DeepView* deep = std::get_if<DeepView>(&view);
    const bool automatic =
        deep != nullptr && !Session.Iterations().Fixed && deep->MaxIterations == AutomaticIterations(deep->Zoom);
    Status->ShowDrawing(DrawingText(view, automatic));
}

void TBackGround::IterationsClick()
{
    RunCommand([this] { IterationsCommand(); });
}

// The count chosen draws the deep view on the screen again when it changes
// its count.
void TBackGround::IterationsCommand()
{
    if (!HasEngine())
        return;
    if (iterationsBox_ == nullptr)
        iterationsBox_ = new TIterationsBox(this);
    iterationsBox_->Offer(Session.Iterations());
    if (ShowModal(*iterationsBox_) != QDialog::Accepted)
        return;
    if (const auto chosen = iterationsBox_->Choice())
        Follow(Session.ChooseIterations(*chosen, *Fractal, Drawing()));
}

void TBackGround::PreviousViewClick()
{
    Follow(Session.Back(Drawing()));
    ShowWhatMayRun();
}

void TBackGround::NextViewClick()
{
    Follow(Session.Forward(Drawing()));
    ShowWhatMayRun();
}

void TBackGround::RedrawViewClick()
{
    if (HasEngine())
        Follow(Session.Redraw(*Fractal, Drawing()));
}

// Échap stops what the window draws; with nothing drawing there, it leaves
// full screen, and then stops the export.
void TBackGround::StopDrawingClick()
{
    if (Drawing()) {
        Session.Cancel();
        Runner->RequestStop();
    } else if (isFullScreen()) {
        LeaveFullScreen();
    } else {
        Exporter->RequestStop();
    }
}

void TBackGround::ZoomInClick() { KeyStepClick(KeyStep::ZoomIn); }

void TBackGround::ZoomOutClick() { KeyStepClick(KeyStep::ZoomOut); }

void TBackGround::KeyStepClick(KeyStep key)
{
    if (HasEngine())
        Follow(Session.Key(key, *Fractal, Drawing()));
}
