#pragma once
// TTestFormula: the colour dialog. On its left the colour formulas: it
// remembers a choice number from 1 to ChoiceCount, in screen order
// (engine/formulas.h); the main window turns it into the engine's formula
// index when the dialog ends with OK. On its right the palettes
// (ui/palette_panel.h), the colouring that the window offers, with a preview
// of the picture: each change is told at once (Previewed), so that the
// window recolours its picture and hands the preview back (ShowPreview); the
// window keeps the colouring chosen when the dialog ends with OK and puts
// the one it offered back otherwise.
#include <QImage>
#include <array>
#include <cstdint>
#include <functional>

#include "engine/colouring/colouring.h"
#include "engine/formulas.h"
#include "ui/dialog_form.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TPalettePanel;
class TPicturePreview;

class TTestFormula : public TDialogForm {
    Q_OBJECT

public:
    TTestFormula();

    QGroupBox* Category;
    // By component number: RadioButton[n - 1] is RadioButtonN.
    std::array<QRadioButton*, ChoiceCount> RadioButton;
    QPushButton* QuitButton;
    QPushButton* OKButton;
    TPalettePanel* Palettes;
    QGroupBox* PreviewBox;
    TPicturePreview* Preview;
    QLabel* PreviewNote;

    // Set by the radio button last selected, by the user or the program.
    std::int32_t FormulaChoice = 0;

    void OKButtonClick();
    void QuitButtonClick();

    // Shows `colouring` on the palette side; `recolours` says whether the
    // picture on the screen follows a change at once (a drawing made it) or
    // only at the next drawing (a loaded picture keeps its pixels).
    void OfferColouring(const Colouring& colouring, bool recolours);
    const Colouring& ChosenColouring() const;
    // Told at each change of the colouring on the palette side.
    std::function<void(const Colouring& colouring)> Previewed;
    // The picture as it shows now, scaled down into the preview.
    void ShowPreview(const QImage& picture);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void MakePaletteSide();
};
