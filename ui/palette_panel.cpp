/*
 * Keeps the controls and the colouring chosen_ in step, in both directions. A user's action goes
 * through Change, which edits chosen_, sets the controls from it again, then tells Changed. Offer
 * replaces chosen_ from outside and takes the same way to the controls, but tells nothing. Setting
 * a control emits the same signals as a user's action, so showing_ is raised meanwhile and Change
 * ignores them. The colours in chosen_ equal either a built-in palette or own_, so that the list
 * has a row to select for them.
 */
#include "ui/palette_panel.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/colouring/builtin_palettes.h"
#include "engine/colouring/gpl_palette.h"
#include "platform/errors.h"

namespace {

// Negative, so it cannot meet the data of a built-in palette, which is its index from 0 up.
constexpr int OwnPalette = -1; // the list's data of the palette that is not built in

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A strip of the palette's colours, a whole turn from left to right.
QIcon GradientIcon(const Palette& palette)
{
    constexpr int width = 48, height = 12;
    QPixmap strip(width, height);
    QPainter painter(&strip);
    for (int x = 0; x < width; ++x) {
        // Column 0 takes the first colour and column 24 the one at PaletteSteps / 2; column 47
        // stops short of the whole turn, which would repeat the first.
        painter.setPen(QColor::fromRgb(PaletteColourAt(palette, x * PaletteSteps / width)));
        painter.drawLine(x, 0, x, height - 1);
    }
    painter.end();
    return QIcon(strip);
}

// fromRgb ignores the alpha byte, so a colour stored with zero there still gives an opaque swatch.
QIcon SwatchIcon(TPixel colour)
{
    QPixmap swatch(16, 12);
    swatch.fill(QColor::fromRgb(colour));
    return QIcon(swatch);
}

} // namespace

TPalettePanel::TPalettePanel(QWidget* parent) : QGroupBox(tr("Palette"), parent)
{
    setObjectName(QStringLiteral("Palettes"));
    ThroughPalette = new QCheckBox(tr("&Colorier par une palette"), this);
    ThroughPalette->setObjectName(QStringLiteral("ThroughPalette"));
    PaletteList = new QComboBox(this);
    PaletteList->setObjectName(QStringLiteral("PaletteList"));
    PaletteList->setIconSize(QSize(48, 12));
    LoadButton = new QPushButton(tr("C&harger…"), this);
    LoadButton->setObjectName(QStringLiteral("LoadPalette"));
    SaveButton = new QPushButton(tr("&Enregistrer…"), this);
    SaveButton->setObjectName(QStringLiteral("SavePalette"));
    Density = new QDoubleSpinBox(this);
    Density->setObjectName(QStringLiteral("Density"));
    Density->setRange(MinDensity, MaxDensity);
    Density->setDecimals(2);
    Density->setStepType(QAbstractSpinBox::AdaptiveDecimalStepType);
    Density->setToolTip(tr("Couleurs par itération"));
    Scale = new QComboBox(this);
    Scale->setObjectName(QStringLiteral("Scale"));
    Scale->addItem(tr("linéaire"));
    Scale->addItem(tr("logarithmique"));
    OffsetSlider = new QSlider(Qt::Horizontal, this);
    OffsetSlider->setObjectName(QStringLiteral("OffsetSlider"));
    // The slider moves by whole colours and stops one short of a whole turn, which would be offset
    // 0 again.
    OffsetSlider->setRange(0, static_cast<int>(ColoursPerTurn) - 1);
    Offset = new QDoubleSpinBox(this);
    Offset->setObjectName(QStringLiteral("Offset"));
    // With one decimal, this is the last value below a whole turn; stepping past it wraps to 0.
    Offset->setRange(0, ColoursPerTurn - 0.1);
    Offset->setDecimals(1);
    Offset->setWrapping(true);
    Smooth = new QCheckBox(tr("Couleurs co&ntinues"), this);
    Smooth->setObjectName(QStringLiteral("Smooth"));
    Smooth->setToolTip(tr("Des dégradés sans bandes, d'après le nombre d'itérations fractionnaire"));
    InsideButton = new QPushButton(tr("&Intérieur…"), this);
    InsideButton->setObjectName(QStringLiteral("InsideColour"));
    InsideButton->setToolTip(tr("La couleur des points qui ne s'échappent pas"));
    // In a dialog, a push button is otherwise a candidate for the Enter key, which would then open
    // a file or colour dialog while a value is being typed.
    for (QPushButton* button : {LoadButton, SaveButton, InsideButton})
        button->setAutoDefault(false);
    // Both calls use the controls' pointers, so they come after every control is created.
    MakeLayout();
    Connect();

    ExecuteColorDialog = [](const QColor& initial, QWidget* owner) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, owner);
        // QColorDialog gives an invalid colour when the user cancels.
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    };
    // Fills the palette list and gives the controls their first values, from a default colouring.
    Offer(Colouring{});
}

void TPalettePanel::MakeLayout()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    // The buddy receives the focus when the caption's Alt letter is pressed.
    const auto label = [this](const QString& text, QWidget* buddy) {
        auto* caption = new QLabel(text, this);
        caption->setBuddy(buddy);
        return caption;
    };
    grid->addWidget(ThroughPalette, 0, 0, 1, 4);
    grid->addWidget(label(tr("&Palette :"), PaletteList), 1, 0);
    grid->addWidget(PaletteList, 1, 1, 1, 3);
    grid->addWidget(LoadButton, 2, 1);
    grid->addWidget(SaveButton, 2, 2, 1, 2);
    grid->addWidget(label(tr("&Densité :"), Density), 3, 0);
    grid->addWidget(Density, 3, 1);
    grid->addWidget(Scale, 3, 2, 1, 2);
    grid->addWidget(label(tr("Déca&lage :"), OffsetSlider), 4, 0);
    grid->addWidget(OffsetSlider, 4, 1, 1, 2);
    grid->addWidget(Offset, 4, 3);
    grid->addWidget(Smooth, 5, 0, 1, 2);
    grid->addWidget(InsideButton, 5, 2, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
}

// The combo boxes use activated, which only the user triggers. The toggled and valueChanged
// signals also come when the code sets a control, and there showing_ in Change stops them.
void TPalettePanel::Connect()
{
    connect(ThroughPalette, &QCheckBox::toggled, this, [this](bool on) {
        // Passes `on` as throughPalette: with the default of true, clearing the box would be
        // undone at once, since Change would set the source back to Palette.
        Change([on](Colouring& c) { c.Source = on ? ColourSource::Palette : ColourSource::Formula; }, on);
    });
    connect(PaletteList, &QComboBox::activated, this, &TPalettePanel::PaletteChosen);
    connect(LoadButton, &QPushButton::clicked, this, &TPalettePanel::LoadClick);
    connect(SaveButton, &QPushButton::clicked, this, &TPalettePanel::SaveClick);
    connect(Density, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        Change([value](Colouring& c) { c.Density = std::clamp(value, MinDensity, MaxDensity); });
    });
    connect(Scale, &QComboBox::activated, this, [this](int index) {
        Change([index](Colouring& c) { c.Scale = index == 1 ? ColourScale::Logarithmic : ColourScale::Linear; });
    });
    connect(OffsetSlider, &QSlider::valueChanged, this,
            [this](int value) { Change([value](Colouring& c) { c.Offset = WrappedOffset(value); }); });
    connect(Offset, &QDoubleSpinBox::valueChanged, this,
            [this](double value) { Change([value](Colouring& c) { c.Offset = WrappedOffset(value); }); });
    connect(Smooth, &QCheckBox::toggled, this, [this](bool on) { Change([on](Colouring& c) { c.Smooth = on; }); });
    connect(InsideButton, &QPushButton::clicked, this, &TPalettePanel::InsideClick);
}

// A palette that is not built in replaces own_; a built-in one leaves own_ as it was, so an
// earlier palette of the user's stays listed. The list is rebuilt before ShowChosen, which looks
// up its row there.
void TPalettePanel::Offer(const Colouring& colouring)
{
    chosen_ = colouring;
    if (!BuiltInPaletteEqualTo(colouring.Colours))
        own_ = colouring.Colours;
    ListPalettes();
    ShowChosen();
}

// Sets every control from chosen_ with showing_ raised. Without it an offset of 12.7 would be
// lost: the slider is set to 12, and its signal would write 12 back into chosen_.
void TPalettePanel::ShowChosen()
{
    showing_ = true;
    ThroughPalette->setChecked(chosen_.Source == ColourSource::Palette);
    const BuiltInPalette* builtIn = BuiltInPaletteEqualTo(chosen_.Colours);
    // The list starts with the built-in palettes in their own order, so the distance from the
    // first is the row: the third palette is row 2. Any other palette is own_, found by its data.
    PaletteList->setCurrentIndex(builtIn != nullptr ? static_cast<int>(builtIn - BuiltInPalettes().data())
                                                    : PaletteList->findData(OwnPalette));
    // A box being typed into keeps its text while it holds the value.
    if (Density->value() != chosen_.Density)
        Density->setValue(chosen_.Density);
    Scale->setCurrentIndex(chosen_.Scale == ColourScale::Logarithmic ? 1 : 0);
    OffsetSlider->setValue(static_cast<int>(std::floor(chosen_.Offset)));
    if (Offset->value() != chosen_.Offset)
        Offset->setValue(chosen_.Offset);
    Smooth->setChecked(chosen_.Smooth);
    InsideButton->setIcon(SwatchIcon(chosen_.Inside));
    showing_ = false;
}

// The built-in palettes, then the palette of the user's own, if any.
void TPalettePanel::ListPalettes()
{
    // The earlier value is put back at the end rather than false, so a caller that is already
    // setting controls stays guarded.
    const bool showing = std::exchange(showing_, true);
    PaletteList->clear();
    const auto palettes = BuiltInPalettes();
    for (std::size_t i = 0; i < palettes.size(); ++i)
        PaletteList->addItem(GradientIcon(palettes[i].Colours), FromUtf8(palettes[i].Colours.Name),
                             static_cast<int>(i));
    if (own_)
        PaletteList->addItem(GradientIcon(*own_), own_->Name.empty() ? tr("Palette sans nom") : FromUtf8(own_->Name),
                             OwnPalette);
    showing_ = showing;
}

// The one way by which a user's action alters chosen_. With throughPalette, moving the density
// while the formula colours the picture also switches the source to the palette, and ShowChosen
// then ticks the box. Changed comes last, when chosen_ and the controls agree and showing_ is down
// again.
void TPalettePanel::Change(const std::function<void(Colouring& colouring)>& change, bool throughPalette)
{
    if (showing_)
        return;
    change(chosen_);
    if (throughPalette)
        chosen_.Source = ColourSource::Palette;
    ShowChosen();
    if (Changed)
        Changed(chosen_);
}

void TPalettePanel::PaletteChosen(int index)
{
    // The row's data, not its place in the list, tells which palette it is: OwnPalette or an index
    // into the built-in ones.
    const int row = PaletteList->itemData(index).toInt();
    const auto palettes = BuiltInPalettes();
    if (row == OwnPalette && own_)
        Change([this](Colouring& c) { c.Colours = *own_; });
    else if (row >= 0 && static_cast<std::size_t>(row) < palettes.size())
        Change([&](Colouring& c) { c.Colours = palettes[static_cast<std::size_t>(row)].Colours; });
}

// A closed dialog or a file that fails to load returns before own_ or chosen_ is touched.
void TPalettePanel::LoadClick()
{
    const QString name = OpenPaletteDialog ? OpenPaletteDialog() : QString();
    if (name.isEmpty())
        return;
    Palette loaded;
    try {
        loaded = LoadGplPalette(name.toStdString());
    } catch (const AppError& error) {
        if (ShowError)
            ShowError(QString::fromUtf8(error.what()));
        return;
    }
    // A file whose palette equals a built-in one adds no row: ShowChosen selects the built-in row
    // instead. Otherwise own_ is replaced and listed first, so that Change finds its row to
    // select.
    if (!BuiltInPaletteEqualTo(loaded)) {
        own_ = loaded;
        ListPalettes();
    }
    Change([&](Colouring& c) { c.Colours = loaded; });
}

// Writes the palette of chosen_, even while the formula colours the picture; the colouring does
// not change, so Changed is not told.
void TPalettePanel::SaveClick()
{
    const QString name = SavePaletteDialog ? SavePaletteDialog() : QString();
    if (name.isEmpty())
        return;
    try {
        SaveGplPalette(name.toStdString(), chosen_.Colours);
    } catch (const AppError& error) {
        if (ShowError)
            ShowError(QString::fromUtf8(error.what()));
    }
}

void TPalettePanel::InsideClick()
{
    const std::optional<QColor> colour = ExecuteColorDialog(QColor::fromRgb(chosen_.Inside), this);
    // rgb() sets the alpha byte to 0xFF, and the mask clears it: red goes from 0xFFFF0000 to
    // 0x00FF0000.
    if (colour)
        Change([&](Colouring& c) { c.Inside = colour->rgb() & 0x00FFFFFFu; });
}
