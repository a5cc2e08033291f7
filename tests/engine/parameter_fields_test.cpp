// The tables of the drawing dialog's fields, from which the dialog, the view
// line and the renderer's options are made: what a new row must respect.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/parameter_fields.h"
#include "engine/parameters.h"

namespace {

std::vector<const ParameterField*> EveryField()
{
    std::vector<const ParameterField*> fields;
    for (const FractalKind kind : AllFractalKinds)
        for (const FieldPage* page : PagesOf(kind))
            for (const FieldRow& row : page->Rows)
                if (std::find(fields.begin(), fields.end(), row.Field) == fields.end())
                    fields.push_back(row.Field);
    return fields;
}

TEST(ParameterFields, EachKindHasItsDrawingPageFirst)
{
    for (const FractalKind kind : AllFractalKinds) {
        SCOPED_TRACE(FractalKindName(kind));
        const auto pages = PagesOf(kind);
        ASSERT_FALSE(pages.empty());
        for (std::size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(pages[i]->Kind, kind) << i;
            EXPECT_EQ(pages[i]->Draws, i == 0) << i;
            EXPECT_FALSE(pages[i]->Rows.empty()) << i;
        }
    }
    EXPECT_EQ(PagesOf(FractalKind::Lyapunov)[1], &LyapunovRateFields);
}

// Each key and option names one field; the view line's own keys and the
// renderer's --formula stay free.
TEST(ParameterFields, KeysAndOptionsNameOneFieldEach)
{
    std::set<std::string_view> keys{"version", "taille", "fractale", "formule", "couleur"};
    std::set<std::string_view> options{"--formula"};
    for (const ParameterField* field : EveryField()) {
        EXPECT_TRUE(keys.insert(field->Key).second) << field->Key;
        EXPECT_TRUE(options.insert(field->Option).second) << field->Option;
        EXPECT_EQ(field->Key.find_first_of(" ="), std::string_view::npos) << field->Key;
        EXPECT_TRUE(field->Option.starts_with("--")) << field->Option;
    }
}

// The help gives one label and, for {default}, one default for all the
// kinds that have the field.
TEST(ParameterFields, TheHelpNamesWhatEveryKindShares)
{
    for (const ParameterField* field : EveryField()) {
        const FieldRow* first = nullptr;
        for (const FractalKind kind : AllFractalKinds) {
            const FieldRow* row = RowOf(kind, *field);
            if (!row)
                continue;
            if (!first)
                first = row;
            if (field->Help.find("{label}") != std::string_view::npos) {
                EXPECT_EQ(row->Label, first->Label) << field->Key;
            }
            if (field->Help.find("{default}") != std::string_view::npos) {
                EXPECT_EQ(row->Default, first->Default) << field->Key;
            }
        }
        EXPECT_NE(first, nullptr) << field->Key;
    }
}

// Every default is stored by the page's rules and reads back to itself.
TEST(ParameterFields, DefaultsReadBackToThemselves)
{
    for (const FractalKind kind : AllFractalKinds)
        for (const FieldPage* page : PagesOf(kind)) {
            SCOPED_TRACE(FractalKindName(kind));
            const View view = ViewFromTexts(kind, std::nullopt, std::nullopt,
                                            [](const FieldPage& each) { return std::optional(DefaultTexts(each)); });
            EXPECT_EQ(TextsOf(view, *page).Texts, DefaultTexts(*page).Texts);
        }
}

// The deep pages: each key and option once on a page, away from the line's
// own keys; a key that a 32-bit page also has goes with the same option, so
// that --zoom and zoom= name the zoom in both.
TEST(ParameterFields, DeepPagesNameTheirFieldsAsThe32BitPagesDo)
{
    for (const FractalKind kind : AllFractalKinds) {
        SCOPED_TRACE(FractalKindName(kind));
        const FieldPage* page = DeepPageOf(kind);
        ASSERT_EQ(page != nullptr, HasDeepViews(kind));
        if (!page)
            continue;
        EXPECT_TRUE(page->Deep);
        EXPECT_EQ(page->Kind, kind);
        std::set<std::string_view> keys{"version", "taille", "fractale", "profond", "formule", "couleur"};
        std::set<std::string_view> options{"--formula", "--deep"};
        for (const FieldRow& row : page->Rows) {
            EXPECT_TRUE(keys.insert(row.Field->Key).second) << row.Field->Key;
            EXPECT_TRUE(options.insert(row.Field->Option).second) << row.Field->Option;
            EXPECT_EQ(DeepRowOf(kind, *row.Field), &row);
            EXPECT_TRUE(HasDeepOption(kind, row.Field->Option));
            for (const ParameterField* flat : EveryField())
                if (flat->Key == row.Field->Key) {
                    EXPECT_EQ(flat->Option, row.Field->Option) << flat->Key;
                }
        }
    }
    EXPECT_FALSE(HasDeepOption(FractalKind::Mandelbrot, "--re"));
    EXPECT_TRUE(HasDeepOption(FractalKind::Julia, "--re"));
    EXPECT_FALSE(HasDeepOption(FractalKind::Julia, "--offset-x"));
}

// The deep defaults are a view that reads back to them, and the help states
// the deep view's limits as they are.
TEST(ParameterFields, DeepDefaultsReadBackAndTheHelpGivesTheLimits)
{
    for (const FractalKind kind : DeepKinds()) {
        SCOPED_TRACE(FractalKindName(kind));
        const FieldPage& page = *DeepPageOf(kind);
        const DeepView view = DeepViewFromTexts(DefaultTexts(page), std::nullopt, std::nullopt);
        EXPECT_EQ(DeepTextsOf(view, page).Texts, DefaultTexts(page).Texts);
        EXPECT_EQ(view.FormulaIndex, 0);
        EXPECT_EQ(view.BaseColor, StartBaseColor);
    }
    const auto helpOf = [](std::string_view key) {
        for (const FieldRow& row : DeepJuliaFields.Rows)
            if (row.Field->Key == key)
                return std::string(row.Field->Help);
        return std::string();
    };
    EXPECT_NE(helpOf("zoom").find("1e" + std::to_string(MaxZoomExponent)), std::string::npos);
    EXPECT_NE(helpOf("centre-re").find("1e" + std::to_string(MaxCoordinateExponent)), std::string::npos);
    EXPECT_NE(helpOf("iterations").find(std::to_string(MaxDeepIterations)), std::string::npos);
}

} // namespace
