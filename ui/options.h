#pragma once
// TSelectBox: the drawing-parameters dialog shared by the commands of the
// Fractale menu and Extra Lyapounov. It has no mode of its own: each command
// sets the captions, texts and visible controls of its configuration (a page
// of fields, engine/parameter_fields.h), shows it, and reads the texts back
// when it ends with OK.
#include <QColor>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/parameters.h"
#include "engine/session_view.h"
#include "engine/view.h"
#include "platform/color.h"
#include "ui/dialog_form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TFractal;

class TSelectBox : public TDialogForm {
    Q_OBJECT

public:
    TSelectBox();

    QLabel* XDisplay;
    QLabel* YDisplay;
    QLineEdit* XInput;
    QLineEdit* YInput;
    QLineEdit* RInput;
    QLineEdit* IInput;
    QLineEdit* SetSizeValue;
    QLabel* RDisplay;
    QLabel* IDisplay;
    QLabel* ZoomLabel;
    QLineEdit* ZoomEdit;
    QLabel* SetSize;
    QPushButton* CenterButton;
    QPushButton* ColorSelection;
    QPushButton* Cancel;
    QPushButton* OK;
    QLineEdit* ColorPick; // the swatch: its background shows the base colour

    TColor CurrentColor = 0; // seeds the colour dialog; follows the engine's BaseColor
    TFractal* Fractal = nullptr; // set by each command; not owned

    // The colour dialog, seeded with a colour; empty when the user cancels it.
    std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)> ExecuteColorDialog;

    // Sets the captions, texts and visibility that a command shows, from its
    // page (engine/parameter_fields.h): each field's label and default in its
    // edit box, the offsets kept as last typed.
    // Every configuration sets the visibility of every control, so what an
    // earlier command hid never stays hidden by mistake. A configuration that
    // puts its own text in an offset's edit box (Extra Lyapounov's X initial)
    // keeps the offset's text; RestoreOffsetText puts it back. With an offered
    // view of its fractal, a configuration shows the texts that read back to
    // that view instead of its defaults, the offsets too; for a deep view,
    // the texts of engine/deep_dialog.h, the offsets' own texts coming back
    // with RestoreTextsUnderDeep.
    void Configure(const FieldPage& page, const SessionView* offered = nullptr);
    void RestoreOffsetText();

    // The deep view that the configuration shown offers, and the texts it
    // showed for it; null when it offers none.
    const DeepView* OfferedDeep() const { return offeredDeep_ ? &*offeredDeep_ : nullptr; }
    const PageTexts& ShownTexts() const { return shownTexts_; }
    // Puts back the offsets' texts that a deep view's covered, as a command
    // does when it draws that view rather than the texts.
    void RestoreTextsUnderDeep();

    // Shows again what the configuration hid, as the Lyapounov and Extra
    // Lyapounov commands do once they end.
    void ShowAgain();

    // The page that the dialog shows, with the texts of its edit boxes.
    PageTexts Entries() const;

    void OKClick();
    void CancelClick();
    void CenterButtonClick();
    void ColorSelectionClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Entry {
        QLabel* Label;
        QLineEdit* Edit;
    };
    Entry EntryOf(DialogEntry entry) const;

    void FormCreate();
    void ShowBaseColor();
    void SetColorPick(TColor color);
    void SaveOffsetTextsUnder(const FieldPage& page);
    void ShowControlsOf(const FieldPage& page);

    const FieldPage* page_ = nullptr; // the configuration shown
    // The offsets' texts that the page shown replaced, by edit box.
    std::vector<std::pair<DialogEntry, QString>> savedOffsetTexts_;
    std::vector<QWidget*> hidden_; // by the configuration shown
    std::optional<DeepView> offeredDeep_;
    PageTexts shownTexts_;
    // The offsets' texts under a deep view's, by edit box.
    std::vector<std::pair<DialogEntry, QString>> textsUnderDeep_;

};
