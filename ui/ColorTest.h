#pragma once
// TTestFormula: the colour-formula dialog. It remembers a choice number from
// 1 to ChoiceCount, in screen order (engine/formulas.h); the main window turns
// it into the engine's formula index when the dialog ends with OK.
#include <array>
#include <cstdint>

#include "engine/formulas.h"
#include "ui/dialog_form.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

class TTestFormula : public TDialogForm {
    Q_OBJECT

public:
    TTestFormula();

    QGroupBox* Category;
    // By component number: RadioButton[n - 1] is RadioButtonN.
    std::array<QRadioButton*, ChoiceCount> RadioButton;
    QPushButton* QuitButton;
    QPushButton* OKButton;

    // Set by the radio button last selected, by the user or the program.
    std::int32_t FormulaChoice = 0;

    void OKButtonClick();
    void QuitButtonClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
};
