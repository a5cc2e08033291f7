#include "ui/ColorTest.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "ui/error_box.h"
#include "ui/palette_dialogs.h"
#include "ui/palette_panel.h"
#include "ui/picture_preview.h"

namespace {

// The formulas' designed outer width, then the palettes' and the preview's.
constexpr int FormulasWidth = 377;
constexpr int PalettesWidth = 300;
constexpr int PreviewWidth = 250;

// The choices fill two columns, the left one first, 24 pixels a row; the
// design holds five rows, and each row more makes the box and the dialog
// taller.
constexpr int RowsPerColumn = (ChoiceCount + 1) / 2;
constexpr int ExtraHeight = 24 * (RowsPerColumn > 5 ? RowsPerColumn - 5 : 0);

QRect ChoicePlace(std::int32_t choice)
{
    const int column = (choice - 1) / RowsPerColumn, row = (choice - 1) % RowsPerColumn;
    return {16 + 192 * column, 32 + 24 * row, 113, 17};
}

// The buttons' component numbers, in the order they were designed: the fifth
// formula's button came ninth, and "Défault" is the tenth. Buttons of later
// formulas follow them.
int ComponentNumber(std::int32_t choice)
{
    constexpr int designed[] = {1, 2, 3, 4, 9, 5, 6, 7, 8};
    if (choice == ChoiceCount)
        return 10;
    return choice <= 9 ? designed[choice - 1] : choice + 1;
}

QString Caption(std::int32_t choice)
{
    const std::string_view caption = ChoiceCaption(choice);
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

} // namespace

TTestFormula::TTestFormula() : TDialogForm(tr("Formule de test de la couleur"), "TestFormula")
{
    // The formulas keep their designed place; the palettes and the preview
    // come beside them.
    resize(ClientSizeForOuter({FormulasWidth + PalettesWidth + PreviewWidth + 16, 250 + ExtraHeight}));

    Category = new QGroupBox(tr("Categories de test"), this);
    Category->setObjectName(QStringLiteral("Category"));
    Category->setGeometry(8, 16, 353, 161 + ExtraHeight);

    for (std::int32_t choice = 1; choice <= ChoiceCount; ++choice) {
        auto* button = new QRadioButton(Caption(choice), Category);
        const int component = ComponentNumber(choice);
        button->setObjectName(QStringLiteral("RadioButton%1").arg(component));
        button->setGeometry(ChoicePlace(choice));
        RadioButton[static_cast<std::size_t>(component - 1)] = button;
        // A selection made by the program counts as a click, as the user's does.
        connect(button, &QRadioButton::toggled, this, [this, choice](bool checked) {
            if (checked)
                FormulaChoice = choice;
        });
    }

    QuitButton = new QPushButton(tr("Quitter"), this);
    QuitButton->setObjectName(QStringLiteral("QuitButton"));
    QuitButton->setGeometry(285, 184 + ExtraHeight, 75, 25);
    OKButton = new QPushButton(tr("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(8, 183 + ExtraHeight, 75, 25);
    // No default button: Enter presses a button only when it has the focus
    // (keyPressEvent), never from a radio button.
    QuitButton->setAutoDefault(false);
    OKButton->setAutoDefault(false);

    MakePaletteSide();

    for (std::size_t i = 1; i < RadioButton.size(); ++i)
        setTabOrder(RadioButton[i - 1], RadioButton[i]);
    setTabOrder(RadioButton.back(), QuitButton);
    setTabOrder(QuitButton, OKButton);
    setTabOrder(OKButton, Palettes->ThroughPalette);

    connect(OKButton, &QPushButton::clicked, this, &TTestFormula::OKButtonClick);
    connect(QuitButton, &QPushButton::clicked, this, &TTestFormula::QuitButtonClick);

    FormCreate();
}

void TTestFormula::MakePaletteSide()
{
    const int top = 16, height = 193 + ExtraHeight;
    Palettes = new TPalettePanel(this);
    Palettes->setGeometry(FormulasWidth - 8, top, PalettesWidth, height);
    Palettes->Changed = [this](const Colouring& colouring) {
        if (Previewed)
            Previewed(colouring);
    };
    Palettes->OpenPaletteDialog = [this] { return ExecuteOpenPaletteDialog(this); };
    Palettes->SavePaletteDialog = [this] { return ExecuteSavePaletteDialog(this); };
    Palettes->ShowError = [this](const QString& message) {
        ShowStandardErrorBox(this, ApplicationTitle(), ErrorBoxText(message));
    };

    PreviewBox = new QGroupBox(tr("Aperçu"), this);
    PreviewBox->setObjectName(QStringLiteral("PreviewBox"));
    PreviewBox->setGeometry(FormulasWidth + PalettesWidth, top, PreviewWidth, height);
    Preview = new TPicturePreview(PreviewBox);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->setGeometry(8, 18, PreviewWidth - 16, height - 26);
    PreviewNote = new QLabel(tr("Cette image garde ses couleurs : les nouvelles viendront au prochain dessin (F5)"),
                             PreviewBox);
    PreviewNote->setObjectName(QStringLiteral("PreviewNote"));
    PreviewNote->setWordWrap(true);
    PreviewNote->setGeometry(8, height - 44, PreviewWidth - 16, 38);
    PreviewNote->hide();
}

void TTestFormula::OfferColouring(const Colouring& colouring, bool recolours)
{
    Palettes->Offer(colouring);
    // The note takes the bottom of the preview's room.
    PreviewNote->setVisible(!recolours);
    Preview->resize(PreviewBox->width() - 16, PreviewBox->height() - 26 - (recolours ? 0 : PreviewNote->height()));
}

const Colouring& TTestFormula::ChosenColouring() const { return Palettes->Chosen(); }

void TTestFormula::ShowPreview(const QImage& picture) { Preview->Show(picture); }

void TTestFormula::FormCreate()
{
    RadioButton[0]->setChecked(true);
}

void TTestFormula::OKButtonClick() { done(mrOk); }

void TTestFormula::QuitButtonClick() { done(mrCancel); }

void TTestFormula::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        return;
    }
    // Escape presses Quitter: reject() ends with cancel.
    TDialogForm::keyPressEvent(event);
}
