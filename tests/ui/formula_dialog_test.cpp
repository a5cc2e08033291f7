// The colour-formula dialog and the Formule Couleur command.
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "forms_fixture.h"

namespace {

using FormulaTest = FormsTest;

// The names are kept as bare pointers until the dialog is shown, so they must outlive the action;
// string literals do.
UserAction Choose(const char* radio, const char* button)
{
    return [=](QDialog& dialog) {
        auto* choice = dialog.findChild<QRadioButton*>(radio);
        // ASSERT leaves only this lambda: a wrong name is recorded as a failure and no button is
        // clicked.
        ASSERT_NE(choice, nullptr) << radio;
        // on the button's round mark, as a user clicks it
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
        EXPECT_TRUE(choice->isChecked()) << radio;
        ClickButton(&dialog, button);
    };
}

} // namespace

TEST_F(FormulaTest, EachChoiceGivesItsFormulaIndex)
{
    // In screen order: the left column top to bottom, then the right one.
    const struct {
        const char* name;
        const char* caption;
        QPoint place;
        // Cannot be worked out from the number in the name: RadioButton9 is fifth on screen and
        // gives 4, as does RadioButton10, the last one.
        int index;
    } choices[] = {
        {"RadioButton1", "Premier reste", {16, 32}, 0},   {"RadioButton2", "Second reste", {16, 56}, 1},
        {"RadioButton3", "Troisième reste", {16, 80}, 2}, {"RadioButton4", "Plat", {16, 104}, 3},
        {"RadioButton9", "Racine carrée", {16, 128}, 4},  {"RadioButton5", "Carré", {208, 32}, 5},
        {"RadioButton6", "Cubique", {208, 56}, 6},        {"RadioButton7", "Premier bizarre", {208, 80}, 7},
        {"RadioButton8", "Second bizarre", {208, 104}, 8}, {"RadioButton10", "Défault", {208, 128}, 4},
    };
    const TTestFormula& dialog = *forms.TestFormula;
    EXPECT_EQ(dialog.windowTitle(), "Formule de test de la couleur");
    EXPECT_EQ(dialog.Category->title(), "Categories de test");
    EXPECT_EQ(dialog.Category->geometry(), QRect(8, 16, 353, 161));
    EXPECT_EQ(dialog.QuitButton->geometry(), QRect(285, 184, 75, 25));
    EXPECT_EQ(dialog.OKButton->geometry(), QRect(8, 183, 75, 25));
    for (const auto& c : choices) {
        const auto* radio = dialog.findChild<QRadioButton*>(c.name);
        ASSERT_NE(radio, nullptr) << c.name;
        EXPECT_EQ(radio->text(), QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(radio->geometry(), QRect(c.place, QSize(113, 17))) << c.name;
        EXPECT_EQ(radio->parentWidget(), dialog.Category) << c.name;

        // No choice gives 99, so a command that stored nothing fails below instead of passing on
        // an index left by an earlier case.
        Engine().FormulaIndex = 99;
        Run("Formula", {Choose(c.name, "OKButton")});
        EXPECT_EQ(Engine().FormulaIndex, c.index) << c.name;
    }
}

// The runs build on each other through the dialog's remembered choice: the formula goes from 7 to
// 0, stays 0 after Quit, then becomes 5.
TEST_F(FormulaTest, TheChoiceIsRememberedButOnlyOKAppliesIt)
{
    // First use: OK alone gives the formula of "Premier reste".
    Engine().FormulaIndex = 7;
    Run("Formula", {Press("OKButton")});
    EXPECT_EQ(Engine().FormulaIndex, 0);

    Run("Formula", {Choose("RadioButton5", "QuitButton")});
    EXPECT_EQ(Engine().FormulaIndex, 0);
    Run("Formula", {[](QDialog& dialog) {
            EXPECT_TRUE(dialog.findChild<QRadioButton*>("RadioButton5")->isChecked());
            ClickButton(&dialog, "OKButton");
        }});
    EXPECT_EQ(Engine().FormulaIndex, 5);

    // The command ends with the image redraw, also without OK.
    Main().ClearClick();
    // The surface was just cleared and nothing is drawn in this test, so a white corner can only
    // come from this command's redraw.
    Run("Formula", {Press("QuitButton")});
    EXPECT_EQ(SurfacePixel(0, 0), 0xFFFFFFu);
}

TEST_F(FormulaTest, EscapeAndTheCloseBoxQuitAndEnterNeedAFocusedButton)
{
    // Leaves the choice on a formula other than the engine's 0, so that a way out wrongly taken
    // for OK would store 4 and show.
    Run("Formula", {Choose("RadioButton10", "QuitButton"),});
    const struct {
        const char* how;
        UserAction user;
        int index; // the formula afterwards
    } cases[] = {
        {"Escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 0},
        {"close box", [](QDialog& d) { d.close(); }, 0},
        {"Enter on a radio button",
         [](QDialog& d) {
             auto* radio = d.findChild<QRadioButton*>("RadioButton10");
             radio->setFocus();
             QTest::keyClick(radio, Qt::Key_Return);
             // Enter here must neither close the dialog nor reach OK as a default button; the
             // action then closes the dialog itself.
             EXPECT_TRUE(d.isVisible());
             EXPECT_FALSE(d.findChild<QPushButton*>("OKButton")->isDefault());
             d.close();
         },
         0},
        {"Enter on OK",
         [](QDialog& d) {
             auto* ok = d.findChild<QPushButton*>("OKButton");
             ok->setFocus();
             QTest::keyClick(ok, Qt::Key_Return);
         },
         4},
    };
    // The order counts: the case that stores 4 comes last, as those before it expect the formula
    // still at 0.
    for (const auto& c : cases) {
        QDialog* seen = nullptr;
        int result = 0;
        Run("Formula", {[&](QDialog& d) {
                seen = &d;
                c.user(d);
                result = d.result();
            }});
        EXPECT_EQ(Engine().FormulaIndex, c.index) << c.how;
        // Quitting leaves 0 and gives result 2, OK stores 4 and gives 1. Qt's own Rejected is 0,
        // so the 2 has to come from the dialog itself.
        EXPECT_EQ(result, c.index == 0 ? 2 : 1) << c.how;
        EXPECT_FALSE(seen->isVisible()) << c.how;
    }
}
