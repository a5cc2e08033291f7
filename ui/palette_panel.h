#pragma once
// TPalettePanel: the palette side of the colour dialog, beside the colour
// formulas. It holds a colouring (engine/colouring/colouring.h) and shows it:
// whether the picture is coloured through a palette, which palette (the
// built-in ones, and a palette loaded from a file or brought by a picture),
// its density on a linear or logarithmic scale, its offset, smooth colours
// and the inside colour. Each change the user makes through a palette's
// control colours through the palette, and is told at once (Changed), so
// that the picture can follow it.
//
// Each control has its Alt letter, none of them taken by the formulas' side.
//
// Palettes are loaded from and saved to GIMP palette files (.gpl); a file
// that does not read as a palette is refused with the error box, and the
// colouring stays as it was.
#include <QColor>
#include <QGroupBox>
#include <QString>
#include <functional>
#include <optional>

#include "engine/colouring/colouring.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSlider;

class TPalettePanel : public QGroupBox {
    Q_OBJECT

public:
    explicit TPalettePanel(QWidget* parent = nullptr);

    // Shows `colouring`, telling nothing.
    void Offer(const Colouring& colouring);
    const Colouring& Chosen() const { return chosen_; }

    // Told after each change the user makes.
    std::function<void(const Colouring& colouring)> Changed;

    // The file dialogs of Charger… and Enregistrer…: the confirmed name, or
    // an empty text when closed; the colour dialog of the inside colour; the
    // error box. Seams for tests.
    std::function<QString()> OpenPaletteDialog;
    std::function<QString()> SavePaletteDialog;
    std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)> ExecuteColorDialog;
    std::function<void(const QString& message)> ShowError;

    QCheckBox* ThroughPalette;
    QComboBox* PaletteList;
    QPushButton* LoadButton;
    QPushButton* SaveButton;
    QDoubleSpinBox* Density;
    QComboBox* Scale;
    QSlider* OffsetSlider;
    QDoubleSpinBox* Offset;
    QCheckBox* Smooth;
    QPushButton* InsideButton;

private:
    void MakeLayout();
    void Connect();
    void ShowChosen();
    void ListPalettes();
    // Applies a change of the user's through a palette's control: the
    // picture is then coloured through the palette.
    void Change(const std::function<void(Colouring& colouring)>& change, bool throughPalette = true);
    void PaletteChosen(int index);
    void LoadClick();
    void SaveClick();
    void InsideClick();

    Colouring chosen_;
    // The palette loaded or offered that is none of the built-in ones, listed
    // after them while the dialog lives.
    std::optional<Palette> own_;
    bool showing_ = false; // the controls are being set from chosen_: no change to tell
};
