#pragma once
// TExportBox, the dialog of "Image > Exporter…": the size of the picture (a
// preset, the size of the window's picture, or a free size), and the file, whose extension chooses PNG or JPEG.
// OK is refused, with the reason beside the buttons, while the size or the
// name cannot be exported.
#include <QDialog>
#include <functional>
#include <optional>

#include "platform/codecs/picture_format.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

struct ExportRequest {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    PictureFile File;
};

class TExportBox : public QDialog {
    Q_OBJECT

public:
    static constexpr std::int32_t MaxSide = 32768;
    static constexpr std::int64_t MaxPixels = std::int64_t{1} << 28;

    explicit TExportBox(QWidget* parent = nullptr);

    // What OK would export; the reason in French when it cannot.
    std::optional<ExportRequest> Request(QString* reason = nullptr) const;
    // The size of the window's picture, which the "Taille de la fenêtre"
    // preset gives; chosen, it follows.
    void SetWindowSize(std::int32_t width, std::int32_t height);

    // The file dialog of "Parcourir…": the confirmed name, or empty.
    std::function<QString()> ChooseFile;

    QComboBox* Preset;
    QSpinBox* WidthBox;
    QSpinBox* HeightBox;
    QLineEdit* FileName;
    QPushButton* Browse;
    QLabel* Problem;
    QPushButton* OkButton;

private:
    void PresetChosen(int index);
    std::int32_t windowWidth_ = 1;
    std::int32_t windowHeight_ = 1;
    void Check();
};
