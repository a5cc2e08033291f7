#include "ui/export_dialog.h"

#include <algorithm>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/dialog_form.h"
#include "ui/picture_dialogs.h"
#include "ui/user_settings.h"

namespace {

struct Preset {
    const char* caption;
    std::int32_t width, height;
};
constexpr Preset Presets[] = {
    {QT_TRANSLATE_NOOP("TExportBox", "1920 x 1080 (HD)"), 1920, 1080},
    {QT_TRANSLATE_NOOP("TExportBox", "3840 x 2160 (4K)"), 3840, 2160},
    {QT_TRANSLATE_NOOP("TExportBox", "7680 x 4320 (8K)"), 7680, 4320},
};

// The preset after the fixed ones: the window's picture's size.
constexpr int WindowPreset = static_cast<int>(std::size(Presets));

// The extension that "Parcourir…" gives a name typed without one.
constexpr ImageFormat ExportFormat = ImageFormat::Png;

QString ExecuteExportFileDialog(QWidget* parent)
{
    QFileDialog dialog(parent, TExportBox::tr("Exporter l'image"));
    if (const QString folder = RememberedPictureFolder(); !folder.isEmpty())
        dialog.setDirectory(folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const std::string_view suffix = FormatOf(ExportFormat).Extensions.front();
    dialog.setDefaultSuffix(QString::fromUtf8(suffix.data(), static_cast<qsizetype>(suffix.size())));
    dialog.setNameFilters(PictureNameFilters());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QSpinBox* SideBox(QWidget* parent, std::int32_t value)
{
    auto* box = new QSpinBox(parent);
    box->setRange(1, TExportBox::MaxSide);
    box->setValue(value);
    box->setSuffix(TExportBox::tr(" pixels"));
    return box;
}

} // namespace

TExportBox::TExportBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ExportBox"));
    setWindowTitle(tr("Exporter la vue"));
    Preset = new QComboBox(this);
    Preset->setObjectName(QStringLiteral("Preset"));
    for (const auto& preset : Presets)
        Preset->addItem(tr(preset.caption));
    Preset->addItem(tr("Taille de la fenêtre"));
    Preset->addItem(tr("Taille libre"));
    WidthBox = SideBox(this, Presets[0].width);
    WidthBox->setObjectName(QStringLiteral("ExportWidth"));
    HeightBox = SideBox(this, Presets[0].height);
    HeightBox->setObjectName(QStringLiteral("ExportHeight"));
    FileName = new QLineEdit(this);
    FileName->setObjectName(QStringLiteral("ExportFile"));
    FileName->setMinimumWidth(320); // room for a path
    Browse = new QPushButton(tr("Parcourir…"), this);
    Browse->setObjectName(QStringLiteral("Browse"));
    Problem = new QLabel(this);
    Problem->setObjectName(QStringLiteral("Problem"));
    QDialogButtonBox* buttons = NewOkCancelButtons(this);
    OkButton = buttons->button(QDialogButtonBox::Ok);

    auto* file = new QHBoxLayout;
    file->addWidget(FileName, 1);
    file->addWidget(Browse);
    auto* form = new QFormLayout;
    form->addRow(tr("Taille"), Preset);
    form->addRow(tr("Largeur"), WidthBox);
    form->addRow(tr("Hauteur"), HeightBox);
    form->addRow(tr("Fichier"), file);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Problem);
    layout->addWidget(buttons);

    ChooseFile = [this] { return ExecuteExportFileDialog(this); };
    connect(Preset, &QComboBox::currentIndexChanged, this, &TExportBox::PresetChosen);
    for (QSpinBox* box : {WidthBox, HeightBox})
        connect(box, &QSpinBox::valueChanged, this, [this] {
            Preset->setCurrentIndex(WindowPreset + 1);
            Check();
        });
    connect(FileName, &QLineEdit::textChanged, this, &TExportBox::Check);
    connect(Browse, &QPushButton::clicked, this, [this] {
        if (const QString chosen = ChooseFile(); !chosen.isEmpty())
            FileName->setText(chosen);
    });
    Check();
}

void TExportBox::PresetChosen(int index)
{
    if (index < 0 || index > WindowPreset)
        return;
    const QSignalBlocker keepWidth(WidthBox), keepHeight(HeightBox);
    WidthBox->setValue(index == WindowPreset ? windowWidth_ : Presets[index].width);
    HeightBox->setValue(index == WindowPreset ? windowHeight_ : Presets[index].height);
    Check();
}

void TExportBox::SetWindowSize(std::int32_t width, std::int32_t height)
{
    windowWidth_ = std::clamp(width, 1, MaxSide);
    windowHeight_ = std::clamp(height, 1, MaxSide);
    Preset->setItemText(WindowPreset, tr("Taille de la fenêtre (%1 x %2)").arg(windowWidth_).arg(windowHeight_));
    if (Preset->currentIndex() == WindowPreset)
        PresetChosen(WindowPreset);
}

std::optional<ExportRequest> TExportBox::Request(QString* reason) const
{
    const auto refuse = [reason](const QString& why) -> std::optional<ExportRequest> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    const std::int64_t pixels = std::int64_t{WidthBox->value()} * HeightBox->value();
    if (pixels > MaxPixels)
        return refuse(tr("Trop de pixels : %1 (au plus %2)").arg(pixels).arg(MaxPixels));
    const QString name = FileName->text().trimmed();
    if (name.isEmpty())
        return refuse(tr("Choisissez le fichier à écrire"));
    const auto file = WindowPictureFile(name.toStdString());
    if (!file)
        return refuse(tr("Le nom doit finir par %1").arg(QString::fromStdString(ExtensionList(FormatSet::Loaded))));
    return ExportRequest{WidthBox->value(), HeightBox->value(), *file};
}

void TExportBox::Check()
{
    QString reason;
    const bool possible = Request(&reason).has_value();
    Problem->setText(possible ? QString() : reason);
    OkButton->setEnabled(possible);
}
