#pragma once
// ViewSession: the view that the main window shows and where it goes next.
// The window keeps the widgets, the engine and the drawings; everything that
// says which view is current lives here:
//
// - the view of the last drawing started (from the dialog, a step, the
//   history) or brought back by a loaded picture;
// - whether the screen shows it at the size of the engine's area, which is
//   what the mouse and the keys steer and what a save and an export take (a
//   loaded picture without a view shows nothing to steer);
// - whether the drawing dialog offers it: after a step, a move through the
//   history, a redraw or a picture's view, so that OK draws it again; no
//   longer once the dialog has stored its own texts;
// - the history of the views drawn, to go back and forth;
// - the view waiting for the drawing under way to stop: a step while a
//   drawing runs asks it to stop, and only the latest view waits for its
//   end, so a quick series of wheel notches draws the last view only; each
//   step starts from the waiting view, when there is one;
// - the size of the engine's area, in whose pixels the steps are counted,
//   which follows the window when the picture fills it: the history keeps
//   the size of each view and shows it at the area's size;
// - the iteration count of deep views (engine/deep_iterations.h).
//
// The views are 32-bit and deep ones (engine/session_view.h): a step past
// the depth where 32-bit floats tell neighbouring pixels apart goes on as a
// deep view, and one back above it returns to the 32-bit drawings
// (engine/deep_navigation.h).
//
// A step gives a SteeringOutcome, which the window carries out in its
// order: the message, the stop, the drawing. Every drawing started is told
// with Drawn, which adds its view to the history; a view drawn from the
// history is already where the history stands, so adding it changes
// nothing.
#include <optional>
#include <string>
#include <vector>

#include "engine/colouring/colouring.h"
#include "engine/deep_iterations.h"
#include "engine/fractal.h"
#include "engine/navigation.h"
#include "engine/session_view.h"
#include "engine/view_history.h"
#include "engine/view_scaling.h"

// What the window does after a step, in this order.
struct SteeringOutcome {
    std::optional<std::string> Message; // for the status bar, empty to clear it; nothing: it stays
    bool StopDrawing = false;           // the drawing under way is asked to stop; the view waits for its end
    std::optional<SessionView> Draw;    // stored in the engine and the dialogs, and drawn now
};

// What a loaded picture's comments brought.
struct PictureViewOutcome {
    std::optional<SessionView> Restored; // now the current view: stored in the engine and the dialogs
    std::string Message;                 // what the status bar says of it, French
    // With a restored view, the colouring its line carries: through a
    // palette, or the formula's for a line without one (every older line).
    Colouring Colours = {};
};

class ViewSession {
public:
    // The engine's area, the picture that the views are drawn at; none at
    // first.
    void SetArea(PictureSize area) { area_ = area; }
    PictureSize Area() const { return area_; }
    // The window's picture takes another size: the current view (and the
    // one waiting, if any) becomes the one that shows the same region at
    // that size (ScaledSessionView), from the view as first drawn, so that
    // sizes come and go without the region drifting. A view on the screen is
    // drawn again; one that does not draw at the new size is no longer on
    // the screen, and the message says so.
    SteeringOutcome Resize(PictureSize to, bool drawing);

    // A drawing of the view starts.
    void Drawn(const SessionView& view);
    // A picture is being loaded onto the screen: until its view, if it has
    // one, or the next drawing, nothing on the screen can be steered.
    void LoadingAPicture() { onScreen_ = false; }
    // The dialog stored its own texts: it offers them from now on.
    void DialogTextsStored() { offered_ = false; }
    // The comments of the picture loaded: its view, when it carries one that
    // parses and draws at the area's size, becomes the current view, as if it
    // had just been drawn (in the history, offered by the dialog). A view of
    // the area's size is what the picture shows, which the mouse then steers;
    // a view of another size (an export) shows its region at the area's size
    // once F5 draws it. Otherwise everything stays as it was.
    PictureViewOutcome PictureLoaded(const std::vector<std::string>& comments);

    // The view of the last drawing started, or of the picture loaded since.
    const SessionView* LastDrawn() const { return drawn_ ? &*drawn_ : nullptr; }
    // That view when the screen shows it at the area's size; what a save
    // carries.
    const SessionView* OnScreen() const { return onScreen_ ? LastDrawn() : nullptr; }
    bool CanSteer() const { return OnScreen() != nullptr; }
    // The view that the dialog offers, if any.
    const SessionView* Offered() const { return offered_ ? LastDrawn() : nullptr; }
    // The last view drawn with the base colour and the formula that the next
    // drawing takes from the engine, and for a deep view the iteration count
    // in force at its depth: what F5 draws again and the steps start from.
    std::optional<SessionView> Current(const TFractal& engine) const;
    // What an export draws: the current view, when the screen shows it.
    std::optional<SessionView> ToExport(const TFractal& engine) const;

    bool CanGoBack() const { return history_.CanGoBack(); }
    bool CanGoForward() const { return history_.CanGoForward(); }
    // Whether a view waits for the drawing under way to end.
    bool Waiting() const { return waiting_.has_value(); }

    // The steps, with `engine` the engine the next drawing takes its colour
    // and formula from and `drawing` whether a drawing runs. The mouse's and
    // the keys' steps need a view on the screen.
    SteeringOutcome Step(const ViewStep& step, const TFractal& engine, bool drawing);
    SteeringOutcome Key(KeyStep key, const TFractal& engine, bool drawing);
    SteeringOutcome Back(bool drawing);
    SteeringOutcome Forward(bool drawing);
    SteeringOutcome Redraw(const TFractal& engine, bool drawing);
    // The view to draw once a drawing has ended: the waiting one, if any and
    // when no drawing runs.
    std::optional<SessionView> DrawingEnded(bool drawing);
    // Forgets the waiting view (Échap).
    void Cancel() { waiting_.reset(); }

    // The iteration count of deep views. Choosing another one draws the deep
    // view on the screen again when its count changes. A deep view drawn or
    // loaded with a count that the choice would not give makes its count the
    // choice, as a view brings its colour and formula into the engine.
    const DeepIterations& Iterations() const { return iterations_; }
    SteeringOutcome ChooseIterations(const DeepIterations& iterations, const TFractal& engine, bool drawing);
    // A view that the drawing dialog gives without storing its texts (a deep
    // one): drawn as a step's, and offered by the dialog afterwards.
    SteeringOutcome Chosen(const SessionView& view, bool drawing);

private:
    std::optional<SessionView> StartingPoint(const TFractal& engine) const;
    void Show(const SessionView& view, bool drawing, SteeringOutcome& outcome);
    SessionView HandOut(const SessionView& view);
    std::optional<SessionView> AtArea(const std::optional<SessionView>& view, PictureSize from) const;
    // The view the history moved to, at the area's size, shown and drawn.
    SteeringOutcome ShowFromHistory(const std::optional<SessionView>& kept, bool drawing);
    void FollowIterations(const SessionView& view);

    PictureSize area_;
    std::optional<SessionView> drawn_;
    bool onScreen_ = false;
    bool offered_ = false;
    ViewHistory history_;
    std::optional<SessionView> waiting_;
    DeepIterations iterations_;
};
