#include "ui/ColorTest.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "ui/error_box.h"
#include "ui/palette_dialogs.h"
#include "ui/palette_panel.h"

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

// The picture scaled down to fit `room`, keeping its proportions, each pixel
// the mean of those it covers. On the calling thread: the toolkit's smooth
// scaling hands parts of a large picture to threads of its own.
QImage Shrunk(const QImage& picture, QSize room)
{
    const QSize size = picture.size().scaled(room, Qt::KeepAspectRatio).boundedTo(picture.size());
    if (size.isEmpty())
        return {};
    QImage shrunk(size, QImage::Format_RGB32);
    const int width = picture.width(), height = picture.height();
    for (int ty = 0; ty < size.height(); ++ty) {
        const int top = ty * height / size.height(), bottom = std::max(top + 1, (ty + 1) * height / size.height());
        auto* out = reinterpret_cast<QRgb*>(shrunk.scanLine(ty));
        for (int tx = 0; tx < size.width(); ++tx) {
            const int left = tx * width / size.width(), right = std::max(left + 1, (tx + 1) * width / size.width());
            int red = 0, green = 0, blue = 0;
            for (int y = top; y < bottom; ++y) {
                const auto* in = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
                for (int x = left; x < right; ++x) {
                    red += qRed(in[x]);
                    green += qGreen(in[x]);
                    blue += qBlue(in[x]);
                }
            }
            const int count = (bottom - top) * (right - left);
            out[tx] = qRgb(red / count, green / count, blue / count);
        }
    }
    return shrunk;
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
    Preview = new QLabel(PreviewBox);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->setAlignment(Qt::AlignCenter);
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
    PreviewNote->setVisible(!recolours);
}

const Colouring& TTestFormula::ChosenColouring() const { return Palettes->Chosen(); }

void TTestFormula::ShowPreview(const QImage& picture)
{
    const QSize room = Preview->size() - QSize(0, PreviewNote->isVisible() ? PreviewNote->height() : 0);
    if (picture.isNull() || room.isEmpty()) {
        Preview->clear();
        return;
    }
    Preview->setPixmap(QPixmap::fromImage(Shrunk(picture.convertToFormat(QImage::Format_RGB32), room)));
}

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
