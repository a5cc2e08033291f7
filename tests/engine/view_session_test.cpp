// The view session: which view a step, the history, a redraw and a loaded
// picture make current, what waits for a drawing to stop, and what the
// dialog offers. The window is played by the tests: a view handed out to be
// drawn is drawn at once (Drawn), as the window does.
#include <gtest/gtest.h>

#include "engine/view_session.h"

#include "engine/deep_iterations.h"
#include "engine/view_text.h"

namespace {

constexpr PictureSize Area{48, 36};

// Views told apart by their X offset, steered by moves of the picture.
View Numbered(int n)
{
    View v;
    v.Kind = FractalKind::Mandelbrot;
    v.BaseColor = 0x00123456;
    v.EscapeTime = {200, 400, 0.31f, -0.002f, 0.31f, -0.002f, n, 0, 3};
    return v;
}

int Number(const SessionView* v) { return v ? std::get<View>(*v).EscapeTime.OffsetX : -1; }
int Number(const std::optional<SessionView>& v) { return v ? Number(&*v) : -1; }

// A deep view in a picture's view line, and the view it reads to.
const char* const DeepLine = "ondulix-vue/1 taille=48x36 fractale=mandelbrot profond=oui zoom=1e300 borne=2 "
                             "centre-re=0 centre-im=1 iterations=100 formule=3 couleur=1193046";
DeepView DeepCarried()
{
    DeepViewTexts texts;
    texts.Zoom = "1e300";
    texts.CentreIm = "1";
    texts.MaxIterations = 100;
    texts.EscapeBound = 4;
    texts.FormulaIndex = 3;
    texts.BaseColor = 0x00123456;
    return MakeDeepView(texts);
}

// The engine that the next drawing takes its colour and formula from: those
// of the views drawn.
TFractal Engine()
{
    TFractal engine;
    engine.BaseColor = Numbered(0).BaseColor;
    engine.FormulaIndex = Numbered(0).EscapeTime.FormulaIndex;
    return engine;
}

class Session : public ::testing::Test {
protected:
    Session() { session.SetArea(Area); }

    // Carries out a step as the window does: a view to draw is drawn.
    SteeringOutcome Follow(SteeringOutcome outcome)
    {
        if (outcome.Draw)
            session.Drawn(*outcome.Draw);
        return outcome;
    }

    ViewSession session;
    const TFractal engine = Engine();
};

} // namespace

TEST_F(Session, StepsTheHistoryAndRedrawsWaitForTheDrawingUnderWay)
{
    enum Act { Dialog, Move, Left, Back, Forward, Redraw, Ended, Cancel, Picture };
    const struct {
        Act act;
        int arg; // Dialog: the view drawn; Move: pixels to the left
        bool drawing;
        // What came of it: the message (nullptr: none), whether the drawing
        // is to stop, the view drawn (-1: none).
        const char* said;
        bool stop;
        int drawn;
        // Afterwards: the view waiting, the view offered, whether the screen
        // can be steered, and whether there are views before and after.
        int waiting, offered;
        bool steerable, before, after;
    } steps[] = {
        {Dialog, 0, false, nullptr, false, -1, -1, -1, true, false, false},
        {Move, 5, false, "", false, 5, -1, 5, true, true, false},
        {Back, 0, false, "", false, 0, -1, 0, true, false, true},
        {Forward, 0, false, "", false, 5, -1, 5, true, true, false},
        {Left, 0, false, "", false, 1, -1, 1, true, true, false}, // a tenth of 48 pixels, the other way
        // While a drawing runs each step starts from the waiting view; the
        // last one is drawn when the drawing has stopped.
        {Move, 5, true, "", true, -1, 6, 1, true, true, false},
        {Move, 5, true, "", true, -1, 11, 1, true, true, false},
        {Ended, 0, true, nullptr, false, -1, 11, 1, true, true, false}, // still running
        {Ended, 0, false, nullptr, false, 11, -1, 11, true, true, false},
        {Back, 0, false, "", false, 1, -1, 1, true, true, true}, // the views in between were never drawn
        {Redraw, 0, true, "", true, -1, 1, 1, true, true, true},
        {Cancel, 0, false, nullptr, false, -1, -1, 1, true, true, true},
        {Ended, 0, false, nullptr, false, -1, -1, 1, true, true, true},
        // A drawing from the dialog's texts drops the views ahead and offers
        // nothing.
        {Dialog, 20, false, nullptr, false, -1, -1, -1, true, true, false},
        {Redraw, 0, false, "", false, 20, -1, 20, true, true, false},
        // A picture without a view: nothing to steer, but F5 and the history
        // still draw, and the dialog still offers the last view.
        {Picture, 0, false, nullptr, false, -1, -1, 20, false, true, false},
        {Move, 5, false, nullptr, false, -1, -1, 20, false, true, false},
        {Left, 0, false, nullptr, false, -1, -1, 20, false, true, false},
        {Picture, 0, false, nullptr, false, -1, -1, 20, false, true, false},
        {Back, 0, false, "", false, 1, -1, 1, true, true, true},
        {Picture, 0, false, nullptr, false, -1, -1, 1, false, true, true},
        {Forward, 0, true, "", true, -1, 20, 1, false, true, false},
        {Ended, 0, false, nullptr, false, 20, -1, 20, true, true, false},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const auto& s = steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i);
        SteeringOutcome outcome;
        switch (s.act) {
        case Dialog:
            session.DialogTextsStored();
            session.Drawn(Numbered(s.arg));
            break;
        case Move:
            outcome = Follow(session.Step(MoveStep{-s.arg, 0}, engine, s.drawing));
            break;
        case Left:
            outcome = Follow(session.Key(KeyStep::Left, engine, s.drawing));
            break;
        case Back:
            outcome = Follow(session.Back(s.drawing));
            break;
        case Forward:
            outcome = Follow(session.Forward(s.drawing));
            break;
        case Redraw:
            outcome = Follow(session.Redraw(engine, s.drawing));
            break;
        case Ended:
            outcome.Draw = session.DrawingEnded(s.drawing);
            Follow(outcome);
            break;
        case Cancel:
            session.Cancel();
            break;
        case Picture:
            session.LoadingAPicture();
            break;
        }
        EXPECT_EQ(outcome.Message, s.said ? std::optional<std::string>(s.said) : std::nullopt);
        EXPECT_EQ(outcome.StopDrawing, s.stop);
        EXPECT_EQ(Number(outcome.Draw), s.drawn);
        EXPECT_EQ(session.Waiting(), s.waiting >= 0);
        EXPECT_EQ(Number(session.Offered()), s.offered);
        EXPECT_EQ(session.CanSteer(), s.steerable);
        EXPECT_EQ(session.CanGoBack(), s.before);
        EXPECT_EQ(session.CanGoForward(), s.after);
    }
}

TEST_F(Session, NothingToSteerBeforeTheFirstDrawing)
{
    EXPECT_EQ(session.LastDrawn(), nullptr);
    EXPECT_FALSE(session.CanSteer());
    for (const SteeringOutcome& o :
         {session.Step(ZoomStep{{1, 1}, 2}, engine, false), session.Key(KeyStep::ZoomIn, engine, false),
          session.Back(false), session.Forward(false), session.Redraw(engine, false)}) {
        EXPECT_FALSE(o.Message);
        EXPECT_FALSE(o.StopDrawing);
        EXPECT_FALSE(o.Draw);
    }
    EXPECT_FALSE(session.ToExport(engine));
}

// A refused step says why and leaves the view; a clamped one says so and
// draws.
TEST_F(Session, AStepThatIsRefusedSaysWhyAndDrawsNothing)
{
    session.Drawn(Numbered(2147483620));
    const SteeringOutcome refused = session.Key(KeyStep::Right, engine, false);
    ASSERT_TRUE(refused.Message);
    EXPECT_EQ(refused.Message->rfind("Vue refusée : les décalages sortiraient", 0), 0u) << *refused.Message;
    EXPECT_FALSE(refused.Draw);
    EXPECT_FALSE(refused.StopDrawing);
    EXPECT_EQ(session.Offered(), nullptr);
    // While a drawing runs too: nothing waits.
    EXPECT_FALSE(session.Key(KeyStep::Right, engine, true).StopDrawing);
    EXPECT_FALSE(session.Waiting());
}

// The steps and F5 start from the view drawn with the colour and the formula
// that the next drawing takes; the picture on the screen keeps its own.
TEST_F(Session, TheCurrentViewTakesTheEnginesColourAndFormula)
{
    View lyapunov;
    lyapunov.Kind = FractalKind::Lyapunov;
    lyapunov.Lyapunov = {400, 800, 0.5, 3.54, 3.45, 1.02, 1.02};
    lyapunov.EscapeTime.FormulaIndex = 2;
    TFractal next = engine;
    next.BaseColor = 0x00ABCDEF;
    next.FormulaIndex = 6;
    for (const View& drawn : {Numbered(7), lyapunov}) {
        session.Drawn(drawn);
        View expected = drawn;
        expected.BaseColor = next.BaseColor;
        if (IsEscapeTime(drawn.Kind))
            expected.EscapeTime.FormulaIndex = next.FormulaIndex;
        EXPECT_EQ(session.Current(next), SessionView(expected));
        EXPECT_EQ(session.ToExport(next), SessionView(expected));
        EXPECT_EQ(session.Redraw(next, false).Draw, SessionView(expected));
        EXPECT_EQ(*session.LastDrawn(), SessionView(drawn));
        EXPECT_EQ(*session.OnScreen(), SessionView(drawn));
    }
}

TEST_F(Session, ALoadedPictureBringsItsViewBackWhenItCarriesOne)
{
    const View carried = Numbered(30);
    const std::string other = "ondulix-vue/1 version=1 taille=48x36 fractale=mandelbrot zoom=200 borne=200 "
                              "re=0,31 im=-0,002 decx=x decy=0 formule=0 couleur=255";
    const struct {
        const char* name;
        std::vector<std::string> comments;
        const char* said; // the start of it
        std::optional<SessionView> restored;
        bool steerable;
    } cases[] = {
        {"no view", {"Ondulix"}, "Cette image ne porte pas de vue : la souris et les touches dirigeront", {}, false},
        {"a view that does not parse", {other}, "Vue de l'image ignorée : ", {}, false},
        {"a deep view, with its count", {DeepLine}, "Vue restaurée", DeepCarried(), true},
        {"a view that does not draw at the area's size",
         {ViewText(Numbered(2000000000), 10, 10)},
         "Vue de l'image ignorée : elle ne se dessine pas à la taille de la fenêtre",
         {},
         false},
        {"a view of the area's size", {"Ondulix", ViewText(carried, Area.Width, Area.Height)}, "Vue restaurée", carried,
         true},
        {"an export's view",
         {ViewText(Numbered(60), 2 * Area.Width, 2 * Area.Height)},
         "Vue restaurée : F5 la dessine à la taille de la fenêtre",
         ScaledView(Numbered(60), {2 * Area.Width, 2 * Area.Height}, Area),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewSession s;
        s.SetArea(Area);
        s.Drawn(Numbered(1));
        s.DialogTextsStored();
        s.LoadingAPicture();
        const PictureViewOutcome outcome = s.PictureLoaded(c.comments);
        EXPECT_EQ(outcome.Message.rfind(c.said, 0), 0u) << outcome.Message;
        EXPECT_EQ(outcome.Restored, c.restored);
        EXPECT_EQ(s.CanSteer(), c.steerable);
        if (!c.restored) {
            // Everything as it was.
            EXPECT_EQ(Number(s.LastDrawn()), 1);
            EXPECT_EQ(s.Offered(), nullptr);
            EXPECT_FALSE(s.CanGoBack());
            continue;
        }
        // As if just drawn: offered, in the history, and F5 draws it.
        EXPECT_EQ(*s.LastDrawn(), *c.restored);
        EXPECT_EQ(*s.Offered(), *c.restored);
        EXPECT_TRUE(s.CanGoBack());
        EXPECT_EQ(s.Redraw(engine, false).Draw, c.restored);
        EXPECT_EQ(s.ToExport(engine).has_value(), c.steerable);
    }
}

// The colouring comes back with the view: a palette's as its line carries
// it, the formula's for a line without one, as every older picture's.
TEST_F(Session, ALoadedViewBringsItsColouringBack)
{
    Colouring palette;
    palette.Source = ColourSource::Palette;
    palette.Colours = FindBuiltInPalette("feu")->Colours;
    palette.Density = 3.5;
    palette.Scale = ColourScale::Logarithmic;
    palette.Offset = 17;
    palette.Inside = 0x102030;
    const struct {
        const char* name;
        std::string line;
        Colouring colours;
    } cases[] = {
        {"through a palette", ViewText(Numbered(5), Area.Width, Area.Height, palette), palette},
        {"an older line", ViewText(Numbered(5), Area.Width, Area.Height), Colouring{}},
        {"a deep line through a palette", std::string(DeepLine) + " " + ColouringText(palette), palette},
        {"an export's line", ViewText(Numbered(5), 2 * Area.Width, 2 * Area.Height, palette), palette},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewSession s;
        s.SetArea(Area);
        const PictureViewOutcome outcome = s.PictureLoaded({c.line});
        ASSERT_TRUE(outcome.Restored);
        EXPECT_EQ(outcome.Colours, c.colours);
    }
}

// Wheel notches past the depth where 32-bit floats tell neighbouring pixels
// apart go on in deep views; the history goes back over the floor to the
// very 32-bit views drawn.
TEST_F(Session, StepsCrossTheFloorAndTheHistoryComesBackOverIt)
{
    View start = Numbered(0);
    start.EscapeTime.Zoom = 2e7f;
    start.EscapeTime.OffsetX = 6200000; // 0.31
    session.Drawn(start);
    std::vector<SessionView> drawn{start};
    for (int i = 0; i < 4; ++i) {
        const SteeringOutcome outcome = Follow(session.Step(ZoomStep{{10, 30}, 2}, engine, false));
        ASSERT_TRUE(outcome.Draw) << outcome.Message.value_or("");
        EXPECT_TRUE(IsDeep(*outcome.Draw));
        drawn.push_back(*outcome.Draw);
    }
    EXPECT_EQ(std::get<DeepView>(drawn.back()).Zoom.Text(), "320000000");
    EXPECT_EQ(std::get<DeepView>(drawn.back()).MaxIterations, 4000);
    // Out again, a notch at a time: 32-bit as soon as the floats tell the
    // pixels apart.
    const SteeringOutcome out = Follow(session.Step(ZoomStep{{10, 30}, 0.5}, engine, false));
    ASSERT_TRUE(out.Draw);
    EXPECT_TRUE(IsDeep(*out.Draw));
    for (int i = 0; i < 3; ++i)
        Follow(session.Step(ZoomStep{{10, 30}, 0.5}, engine, false));
    EXPECT_FALSE(IsDeep(*session.LastDrawn()));
    // Back through the history: every view as it was drawn.
    for (int i = 3; i >= 0; --i)
        Follow(session.Back(false));
    for (std::size_t i = drawn.size(); i-- > 0;) {
        EXPECT_EQ(*session.LastDrawn(), drawn[i]) << i;
        Follow(session.Back(false));
    }
    EXPECT_FALSE(session.CanGoBack());
}

TEST_F(Session, AnotherIterationCountRedrawsTheDeepViewOnTheScreen)
{
    DeepViewTexts texts;
    texts.CentreRe = "-0.75";
    texts.Zoom = "1e30";
    texts.MaxIterations = AutomaticIterations(ParseDecimal("1e30", "zoom"));
    texts.FormulaIndex = Numbered(0).EscapeTime.FormulaIndex;
    texts.BaseColor = Numbered(0).BaseColor;
    const DeepView deep = MakeDeepView(texts);
    const struct {
        bool deepShown;
        DeepIterations chosen;
        bool drawing;
        std::int32_t drawn; // the count drawn; 0: nothing
        bool stop;
    } cases[] = {
        {true, DeepIterations{}, false, 0, false},        // the count it has
        {true, DeepIterations{20000}, false, 20000, false},
        {true, DeepIterations{20000}, true, 0, true}, // waits for the drawing under way
        {true, DeepIterations{texts.MaxIterations}, false, 0, false},
        {false, DeepIterations{20000}, false, 0, false}, // a 32-bit view keeps its 500
    };
    for (const auto& c : cases) {
        ViewSession s;
        s.SetArea(Area);
        s.Drawn(c.deepShown ? SessionView(deep) : SessionView(Numbered(1)));
        const SteeringOutcome outcome = s.ChooseIterations(c.chosen, engine, c.drawing);
        EXPECT_EQ(s.Iterations(), c.chosen);
        EXPECT_EQ(outcome.StopDrawing, c.stop);
        EXPECT_EQ(s.Waiting(), c.stop);
        ASSERT_EQ(outcome.Draw.has_value(), c.drawn != 0);
        if (outcome.Draw) {
            DeepView expected = deep;
            expected.MaxIterations = c.drawn;
            EXPECT_EQ(*outcome.Draw, SessionView(expected));
        }
    }
}

// The window's picture takes other sizes: each time the view drawn shows the
// region of the view as first drawn, scaled from its own size (so that
// sizes come and go without drift), and no resize adds to the history.
TEST_F(Session, AResizeDrawsTheSameRegionAtTheNewSizeFromTheViewAsFirstDrawn)
{
    for (const SessionView& first : {SessionView(Numbered(7)), SessionView(DeepCarried())}) {
        SCOPED_TRACE(Describe(first));
        ViewSession s;
        s.SetArea(Area);
        s.Drawn(first);
        for (const PictureSize to : {PictureSize{96, 36}, PictureSize{97, 71}, PictureSize{20, 30}, Area}) {
            const SteeringOutcome outcome = s.Resize(to, false);
            const auto expected = ScaledSessionView(first, Area, to);
            ASSERT_TRUE(expected);
            ASSERT_TRUE(outcome.Draw);
            EXPECT_EQ(*outcome.Draw, *expected);
            EXPECT_FALSE(outcome.StopDrawing);
            s.Drawn(*outcome.Draw);
            EXPECT_EQ(s.Area(), to);
            EXPECT_EQ(*s.OnScreen(), *expected);
            EXPECT_FALSE(s.CanGoBack());
        }
        EXPECT_EQ(*s.OnScreen(), first); // back at its size, exactly as first drawn
        EXPECT_FALSE(s.Resize(Area, false).Draw); // the same size: nothing
    }
}

// The history shows its views at the area's size; a resize while a drawing
// runs waits for it to stop; a picture without a view is not drawn again.
TEST_F(Session, AfterAResizeTheHistoryAndTheWaitingViewTakeTheNewSize)
{
    const PictureSize wide{96, 72};
    session.Drawn(Numbered(1));
    session.Drawn(Numbered(2));
    Follow(session.Resize(wide, false));
    EXPECT_EQ(*Follow(session.Back(false)).Draw, *ScaledSessionView(Numbered(1), Area, wide));
    EXPECT_EQ(*Follow(session.Forward(false)).Draw, *ScaledSessionView(Numbered(2), Area, wide));

    const SteeringOutcome asked = session.Resize(Area, true);
    EXPECT_TRUE(asked.StopDrawing);
    EXPECT_FALSE(asked.Draw);
    EXPECT_EQ(Number(session.DrawingEnded(false)), 2); // the view as first drawn, at its own size

    ViewSession loaded;
    loaded.SetArea(Area);
    loaded.LoadingAPicture();
    const SteeringOutcome none = loaded.Resize(wide, false);
    EXPECT_FALSE(none.Draw);
    EXPECT_EQ(loaded.Area(), wide);
}
