#include "ui/ColorTest.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include "engine/formula_choices.h"

namespace {

// The radio buttons in screen order (the order of FormulaChoices): their
// component number and their place in the group box.
struct ChoiceButton {
    int Component;
    int Left, Top;
};

constexpr std::array<ChoiceButton, FormulaChoices.size()> ChoiceButtons{{
    {1, 16, 32},
    {2, 16, 56},
    {3, 16, 80},
    {4, 16, 104},
    {9, 16, 128},
    {5, 208, 32},
    {6, 208, 56},
    {7, 208, 80},
    {8, 208, 104},
    {10, 208, 128},
}};

} // namespace

TTestFormula::TTestFormula() : TDialogForm(QStringLiteral("Formule de test de la couleur"), "TestFormula")
{
    resize(ClientSizeForOuter({377, 250}));

    Category = new QGroupBox(QStringLiteral("Categories de test"), this);
    Category->setObjectName(QStringLiteral("Category"));
    Category->setGeometry(8, 16, 353, 161);

    for (std::size_t i = 0; i < FormulaChoices.size(); ++i) {
        const ChoiceButton& place = ChoiceButtons[i];
        auto* button = new QRadioButton(QString::fromUtf8(FormulaChoices[i].Caption.data(),
                                                          static_cast<qsizetype>(FormulaChoices[i].Caption.size())),
                                        Category);
        button->setObjectName(QStringLiteral("RadioButton%1").arg(place.Component));
        button->setGeometry(place.Left, place.Top, 113, 17);
        RadioButton[static_cast<std::size_t>(place.Component - 1)] = button;
        // A selection made by the program counts as a click, as the user's does.
        connect(button, &QRadioButton::toggled, this, [this, number = FormulaChoices[i].Number](bool checked) {
            if (checked)
                FormulaChoice = number;
        });
    }

    QuitButton = new QPushButton(QStringLiteral("Quitter"), this);
    QuitButton->setObjectName(QStringLiteral("QuitButton"));
    QuitButton->setGeometry(285, 184, 75, 25);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(8, 183, 75, 25);
    // No default button: Enter presses a button only when it has the focus
    // (keyPressEvent), never from a radio button.
    QuitButton->setAutoDefault(false);
    OKButton->setAutoDefault(false);

    for (std::size_t i = 1; i < RadioButton.size(); ++i)
        setTabOrder(RadioButton[i - 1], RadioButton[i]);
    setTabOrder(RadioButton.back(), QuitButton);
    setTabOrder(QuitButton, OKButton);

    connect(OKButton, &QPushButton::clicked, this, &TTestFormula::OKButtonClick);
    connect(QuitButton, &QPushButton::clicked, this, &TTestFormula::QuitButtonClick);

    FormCreate();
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
