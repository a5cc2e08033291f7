#include "ui/options.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/deep_dialog.h"
#include "engine/fractal.h"
#include "ui/colors.h"

namespace {

constexpr int EntryMaxLength = 15;

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// In the order of the form, label then edit box.
constexpr DialogEntry AllEntries[] = {DialogEntry::ZoomEdit, DialogEntry::SetSizeValue, DialogEntry::RInput,
                                      DialogEntry::IInput,   DialogEntry::XInput,       DialogEntry::YInput};

// An edit box that holds an offset in some configuration.
bool IsOffsetEntry(DialogEntry entry)
{
    for (const FractalKind kind : AllFractalKinds)
        for (const FieldPage* page : PagesOf(kind))
            for (const FieldRow& row : page->Rows)
                if (row.Field->IsOffset && row.Field->Entry == entry)
                    return true;
    return false;
}

} // namespace

TSelectBox::TSelectBox() : TDialogForm(tr("Choisir les paramètres de dessin"), "SelectBox")
{
    setFixedSize(377, 151);

    // The labels take the width of their caption from their designed corner.
    const auto label = [this](const char* name, const QString& caption, QRect geometry) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(geometry);
        SetCaption(l, caption);
        return l;
    };
    const auto edit = [this](const char* name, const QString& text, QRect geometry) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(geometry);
        return e;
    };
    const auto button = [this](const char* name, const QString& caption, QRect geometry) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(geometry);
        return b;
    };

    // The design shows the Mandelbrot configuration; every command overwrites
    // what it uses before showing the dialog.
    XDisplay = label("XDisplay", tr("Décalage en X"), {8, 94, 71, 13});
    YDisplay = label("YDisplay", tr("Décalage en Y"), {8, 126, 71, 13});
    XInput = edit("XInput", QStringLiteral("0"), {88, 88, 49, 21});
    YInput = edit("YInput", QStringLiteral("0"), {88, 121, 49, 21});
    RInput = edit("RInput", QStringLiteral("0,31"), {279, 8, 89, 21});
    IInput = edit("IInput", QStringLiteral("-0,002"), {279, 40, 89, 21});
    SetSizeValue = edit("SetSizeValue", QStringLiteral("200"), {80, 40, 57, 21});
    RDisplay = label("RDisplay", tr("Partie réelle de C"), {168, 12, 80, 13});
    IDisplay = label("IDisplay", tr("Partie imaginaire de C"), {168, 43, 102, 13});
    ZoomLabel = label("ZoomLabel", tr("Zoom"), {8, 12, 27, 13});
    ZoomEdit = edit("ZoomEdit", QStringLiteral("200"), {80, 8, 57, 21});
    SetSize = label("SetSize", tr("Borne"), {8, 44, 28, 13});
    CenterButton = button("CenterButton", tr("Centrer"), {168, 88, 90, 25});
    ColorSelection = button("ColorSelection", tr("Couleur"), {168, 120, 90, 25});
    Cancel = button("Cancel", tr("Annuler"), {280, 88, 89, 25});
    OK = button("OK", tr("OK"), {280, 120, 90, 25});
    ColorPick = edit("ColorPick", QString(), {144, 121, 17, 21});

    for (QLineEdit* entry : {XInput, YInput, RInput, IInput, SetSizeValue, ZoomEdit})
        entry->setMaxLength(EntryMaxLength);
    OK->setDefault(true);

    QWidget* const tabOrder[] = {OK,       Cancel,       RInput,       IInput,         XInput,   YInput,
                                 ZoomEdit, SetSizeValue, CenterButton, ColorSelection, ColorPick};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    OK->setFocus();

    connect(OK, &QPushButton::clicked, this, &TSelectBox::OKClick);
    connect(Cancel, &QPushButton::clicked, this, &TSelectBox::CancelClick);
    connect(CenterButton, &QPushButton::clicked, this, &TSelectBox::CenterButtonClick);
    connect(ColorSelection, &QPushButton::clicked, this, &TSelectBox::ColorSelectionClick);

    ExecuteColorDialog = [](const QColor& initial, QWidget* parent) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, parent);
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    };

    FormCreate();
}

void TSelectBox::FormCreate()
{
    CurrentColor = 255;
}

void TSelectBox::Configure(const FieldPage& page, const SessionView* offered)
{
    const bool viewOffered = offered != nullptr && KindOf(*offered) == page.Kind;
    const DeepView* deep = viewOffered ? std::get_if<DeepView>(offered) : nullptr;
    const PageTexts texts = !viewOffered ? DefaultTexts(page)
                            : deep       ? DialogTextsOf(*deep, page)
                                         : TextsOf(std::get<View>(*offered), page);
    SaveOffsetTextsUnder(page);
    textsUnderDeep_.clear();
    if (deep != nullptr)
        for (const FieldRow& row : page.Rows)
            if (row.Field->IsOffset)
                textsUnderDeep_.emplace_back(row.Field->Entry, EntryOf(row.Field->Entry).Edit->text());
    offeredDeep_ = deep ? std::optional(*deep) : std::nullopt;
    shownTexts_ = texts;
    for (std::size_t row = 0; row < page.Rows.size(); ++row) {
        const FieldRow& field = page.Rows[row];
        const Entry entry = EntryOf(field.Field->Entry);
        SetCaption(entry.Label, FromUtf8(field.Label));
        if (viewOffered || !field.Field->IsOffset)
            entry.Edit->setText(QString::fromStdString(texts.Texts[row]));
    }
    page_ = &page;
    ShowControlsOf(page);
    if (page.Draws)
        ShowBaseColor();
}

// The edit boxes of the page's fields with their labels, "Centrer" with the
// offsets, and the base colour where the command draws.
void TSelectBox::ShowControlsOf(const FieldPage& page)
{
    const auto hasRow = [&page](auto&& matches) { return std::any_of(page.Rows.begin(), page.Rows.end(), matches); };
    std::vector<std::pair<QWidget*, bool>> visibility;
    for (const DialogEntry each : AllEntries) {
        const bool used = hasRow([each](const FieldRow& row) { return row.Field->Entry == each; });
        visibility.emplace_back(EntryOf(each).Label, used);
        visibility.emplace_back(EntryOf(each).Edit, used);
    }
    const bool centres = hasRow([](const FieldRow& row) { return row.Field->IsOffset; });
    visibility.insert(visibility.end(), {{CenterButton, centres},
                                         {ColorSelection, page.Draws},
                                         {ColorPick, page.Draws},
                                         {OK, true},
                                         {Cancel, true}});
    hidden_.clear();
    for (const auto& [control, shown] : visibility) {
        control->setVisible(shown);
        if (!shown)
            hidden_.push_back(control);
    }
}

void TSelectBox::SaveOffsetTextsUnder(const FieldPage& page)
{
    for (const FieldRow& row : page.Rows) {
        const DialogEntry entry = row.Field->Entry;
        const bool saved = std::any_of(savedOffsetTexts_.begin(), savedOffsetTexts_.end(),
                                       [entry](const auto& text) { return text.first == entry; });
        if (!row.Field->IsOffset && IsOffsetEntry(entry) && !saved)
            savedOffsetTexts_.emplace_back(entry, EntryOf(entry).Edit->text());
    }
}

void TSelectBox::RestoreOffsetText()
{
    for (const auto& [entry, text] : savedOffsetTexts_)
        EntryOf(entry).Edit->setText(text);
    savedOffsetTexts_.clear();
}

void TSelectBox::RestoreTextsUnderDeep()
{
    for (const auto& [entry, text] : textsUnderDeep_)
        EntryOf(entry).Edit->setText(text);
    textsUnderDeep_.clear();
}

void TSelectBox::ShowAgain()
{
    for (QWidget* control : hidden_)
        control->show();
    hidden_.clear();
}

PageTexts TSelectBox::Entries() const
{
    PageTexts texts{page_, {}};
    if (page_)
        for (const FieldRow& row : page_->Rows)
            texts.Texts.push_back(Text(EntryOf(row.Field->Entry).Edit));
    return texts;
}

TSelectBox::Entry TSelectBox::EntryOf(DialogEntry entry) const
{
    switch (entry) {
    case DialogEntry::ZoomEdit:
        return {ZoomLabel, ZoomEdit};
    case DialogEntry::SetSizeValue:
        return {SetSize, SetSizeValue};
    case DialogEntry::RInput:
        return {RDisplay, RInput};
    case DialogEntry::IInput:
        return {IDisplay, IInput};
    case DialogEntry::XInput:
        return {XDisplay, XInput};
    case DialogEntry::YInput:
        return {YDisplay, YInput};
    }
    return {nullptr, nullptr};
}

void TSelectBox::OKClick() { done(mrOk); }

void TSelectBox::CancelClick() { done(mrCancel); }

void TSelectBox::CenterButtonClick()
{
    if (!page_)
        return;
    for (const FieldRow& row : page_->Rows)
        if (row.Field->IsOffset)
            EntryOf(row.Field->Entry).Edit->setText(FromUtf8(row.Default));
}

void TSelectBox::ColorSelectionClick()
{
    const std::optional<QColor> chosen = ExecuteColorDialog(ToQColor(CurrentColor), this);
    if (!chosen)
        return;
    const TColor color = ToColorValue(*chosen);
    if (Fractal)
        Fractal->BaseColor = color;
    CurrentColor = color;
    SetColorPick(color);
}

void TSelectBox::keyPressEvent(QKeyEvent* event)
{
    // No cancel button: Escape does nothing here.
    if (event->matches(QKeySequence::Cancel))
        return;
    TDialogForm::keyPressEvent(event);
}

void TSelectBox::ShowBaseColor()
{
    if (Fractal)
        SetColorPick(Fractal->BaseColor);
}

void TSelectBox::SetColorPick(TColor color)
{
    QPalette palette = ColorPick->palette();
    palette.setColor(QPalette::Base, ToQColor(color));
    ColorPick->setPalette(palette);
}
