// The table of the fractal kinds, from which the names, the menu's commands
// and the drawings' choices are made: what a new row must respect.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "engine/deep/deep_view.h"
#include "engine/fractal_kind.h"

namespace {

// Each name and each command names one kind, and a name reads back to its
// kind, as typed only.
TEST(FractalKinds, NamesAndCommandsNameOneKindEach)
{
    std::set<std::string_view> names, commands, captions;
    for (const FractalKindRow& row : FractalKinds) {
        SCOPED_TRACE(row.Name);
        EXPECT_TRUE(names.insert(row.Name).second);
        EXPECT_TRUE(commands.insert(row.Command).second);
        EXPECT_TRUE(captions.insert(row.Caption).second);
        EXPECT_EQ(&KindRow(row.Kind), &row);
        EXPECT_EQ(FractalKindFromName(row.Name), row.Kind);
        EXPECT_EQ(row.Name.find_first_of(" =|"), std::string_view::npos);
        EXPECT_NE(std::string_view(row.Caption).find('&'), std::string_view::npos);
    }
    for (const char* unknown : {"", "Mandelbrot", "julia ", "lyapounov"})
        EXPECT_EQ(FractalKindFromName(unknown), std::nullopt) << unknown;
}

TEST(FractalKinds, ListTheirNamesInTheTablesOrder)
{
    EXPECT_EQ(KindNames(AllFractalKinds, ", ", " ou "), "julia, mandelbrot ou lyapunov");
    EXPECT_EQ(DeepKindList(), "julia et mandelbrot");
}

// A deep view of a kind without deep views is refused, and says which kinds
// have them.
TEST(FractalKinds, OnlyTheDeepKindsMakeDeepViews)
{
    DeepViewTexts texts;
    texts.Kind = FractalKind::Lyapunov;
    try {
        MakeDeepView(texts);
        FAIL();
    } catch (const DeepValueError& error) {
        EXPECT_NE(std::string(error.what()).find("seuls julia et mandelbrot se dessinent en profondeur"),
                  std::string::npos)
            << error.what();
    }
}

} // namespace
