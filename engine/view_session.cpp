#include "engine/view_session.h"

#include <tuple>

#include "engine/deep_navigation.h"
#include "engine/messages.h"
#include "engine/view_text.h"
#include "platform/errors.h"

void ViewSession::Drawn(const SessionView& view)
{
    drawn_ = view;
    history_.Add(view, area_);
    onScreen_ = true;
    FollowIterations(view);
}

// A deep view drawn or loaded with a count that the choice in force would not
// give brings its own, as it brings its colour and formula: F5 then draws it
// again as it is.
void ViewSession::FollowIterations(const SessionView& view)
{
    const DeepView* deep = std::get_if<DeepView>(&view);
    if (deep == nullptr || iterations_.For(deep->Zoom) == deep->MaxIterations)
        return;
    iterations_ = deep->MaxIterations == AutomaticIterations(deep->Zoom) ? DeepIterations{}
                                                                         : DeepIterations{deep->MaxIterations};
}

PictureViewOutcome ViewSession::PictureLoaded(const std::vector<std::string>& comments)
{
    const auto text = FindViewText(comments);
    if (!text)
        return {std::nullopt, MessageSentence(EngineMessage::PictureWithoutView)};
    SavedView saved;
    try {
        saved = ParseSavedViewText(*text);
    } catch (const AppError& error) {
        return {std::nullopt, MessageSentence(EngineMessage::PictureViewIgnored, {error.what()})};
    }
    // A picture of another size (an export) brings its region back to the
    // size of the area.
    const auto [carried, size, colours] = std::visit(
        [](const auto& v) { return std::tuple(SessionView(v.Of), PictureSize{v.Width, v.Height}, v.Colours); },
        saved);
    const auto view = ScaledSessionView(carried, size, area_);
    if (!view)
        return {std::nullopt, MessageSentence(EngineMessage::PictureViewNotAtWindowSize)};
    drawn_ = *view;
    history_.Add(*view, area_);
    FollowIterations(*view);
    offered_ = true;
    onScreen_ = size.Width == area_.Width && size.Height == area_.Height;
    if (!onScreen_)
        return {view, MessageSentence(EngineMessage::ViewRestoredAtAnotherSize), colours};
    return {view, MessageSentence(EngineMessage::ViewRestored), colours};
}

std::optional<SessionView> ViewSession::Current(const TFractal& engine) const
{
    if (!drawn_)
        return std::nullopt;
    SessionView view = *drawn_;
    if (View* shallow = std::get_if<View>(&view)) {
        shallow->BaseColor = engine.BaseColor;
        if (IsEscapeTime(shallow->Kind))
            shallow->EscapeTime.FormulaIndex = engine.FormulaIndex;
    } else {
        DeepView& deep = std::get<DeepView>(view);
        deep.BaseColor = engine.BaseColor;
        deep.FormulaIndex = engine.FormulaIndex;
        deep.MaxIterations = iterations_.For(deep.Zoom);
    }
    return view;
}

std::optional<SessionView> ViewSession::ToExport(const TFractal& engine) const
{
    return onScreen_ ? Current(engine) : std::nullopt;
}

std::optional<SessionView> ViewSession::StartingPoint(const TFractal& engine) const
{
    return waiting_ ? waiting_ : Current(engine);
}

SteeringOutcome ViewSession::Step(const ViewStep& step, const TFractal& engine, bool drawing)
{
    SteeringOutcome outcome;
    const std::optional<SessionView> from = CanSteer() ? StartingPoint(engine) : std::nullopt;
    if (!from)
        return outcome;
    const SessionSteered steered = SteerView(*from, area_, step, iterations_);
    outcome.Message = steered.Message;
    if (steered.NewView)
        Show(*steered.NewView, drawing, outcome);
    return outcome;
}

SteeringOutcome ViewSession::Key(KeyStep key, const TFractal& engine, bool drawing)
{
    return Step(StepOfKey(key, area_.Width, area_.Height), engine, drawing);
}

// A view of the history, or of a picture of another size, shown at the area's size.
std::optional<SessionView> ViewSession::AtArea(const std::optional<SessionView>& view, PictureSize from) const
{
    if (!view)
        return std::nullopt;
    return from == area_ || from == PictureSize{} ? view : ScaledSessionView(*view, from, area_);
}

SteeringOutcome ViewSession::Back(bool drawing) { return ShowFromHistory(history_.Back(), drawing); }

SteeringOutcome ViewSession::Forward(bool drawing) { return ShowFromHistory(history_.Forward(), drawing); }

SteeringOutcome ViewSession::ShowFromHistory(const std::optional<SessionView>& kept, bool drawing)
{
    SteeringOutcome outcome;
    if (!kept)
        return outcome;
    const auto view = AtArea(kept, history_.SizeAtHand());
    outcome.Message = view ? "" : MessageSentence(EngineMessage::ViewNotAtSize,
                                                  {std::to_string(area_.Width), std::to_string(area_.Height)});
    if (view)
        Show(*view, drawing, outcome);
    return outcome;
}

SteeringOutcome ViewSession::Resize(PictureSize to, bool drawing)
{
    SteeringOutcome outcome;
    const PictureSize from = area_;
    if (to == from || to.Width <= 0 || to.Height <= 0)
        return outcome;
    // The history's entry is compared at the old size, then shown at the new one.
    std::optional<SessionView> entryAtOld;
    {
        const auto entry = history_.AtHand();
        const PictureSize kept = history_.SizeAtHand();
        if (entry)
            entryAtOld = kept == from ? entry : ScaledSessionView(*entry, kept, from);
    }
    area_ = to;
    if (waiting_)
        waiting_ = AtArea(waiting_, from);
    if (!drawn_)
        return outcome;
    const bool fromEntry = entryAtOld && *entryAtOld == *drawn_;
    const std::optional<SessionView> scaled = fromEntry ? AtArea(history_.AtHand(), history_.SizeAtHand())
                                                        : AtArea(drawn_, from);
    if (!scaled) {
        onScreen_ = false;
        waiting_.reset();
        outcome.Message =
            MessageSentence(EngineMessage::ViewNotAtSize, {std::to_string(to.Width), std::to_string(to.Height)});
        return outcome;
    }
    drawn_ = *scaled;
    if (onScreen_ && !waiting_)
        Show(*scaled, drawing, outcome);
    return outcome;
}

SteeringOutcome ViewSession::Redraw(const TFractal& engine, bool drawing)
{
    SteeringOutcome outcome;
    if (const auto view = StartingPoint(engine)) {
        outcome.Message = "";
        Show(*view, drawing, outcome);
    }
    return outcome;
}

SteeringOutcome ViewSession::ChooseIterations(const DeepIterations& iterations, const TFractal& engine, bool drawing)
{
    iterations_ = iterations;
    SteeringOutcome outcome;
    std::optional<SessionView> next = CanSteer() ? StartingPoint(engine) : std::nullopt;
    DeepView* deep = next ? std::get_if<DeepView>(&*next) : nullptr;
    if (deep == nullptr)
        return outcome;
    // The count of the view on the screen, or of the one waiting for it.
    const std::int32_t before = std::get<DeepView>(waiting_ ? *waiting_ : *drawn_).MaxIterations;
    deep->MaxIterations = iterations_.For(deep->Zoom);
    if (deep->MaxIterations != before) {
        outcome.Message = "";
        Show(*next, drawing, outcome);
    }
    return outcome;
}

SteeringOutcome ViewSession::Chosen(const SessionView& view, bool drawing)
{
    SteeringOutcome outcome;
    outcome.Message = "";
    Show(view, drawing, outcome);
    return outcome;
}

// A view to draw: at once, or once the drawing under way has stopped.
void ViewSession::Show(const SessionView& view, bool drawing, SteeringOutcome& outcome)
{
    if (drawing) {
        waiting_ = view;
        outcome.StopDrawing = true;
        return;
    }
    outcome.Draw = HandOut(view);
}

std::optional<SessionView> ViewSession::DrawingEnded(bool drawing)
{
    if (!waiting_ || drawing)
        return std::nullopt;
    const SessionView view = *waiting_;
    waiting_.reset();
    return HandOut(view);
}

// A view from a step, the history or a redraw goes into the engine and the
// dialog as it is: the dialog offers it.
SessionView ViewSession::HandOut(const SessionView& view)
{
    offered_ = true;
    return view;
}
