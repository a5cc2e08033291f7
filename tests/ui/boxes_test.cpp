// The help and About boxes.
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include "forms_fixture.h"

namespace {

using BoxesTest = FormsTest;

QString Line(const QPlainTextEdit& memo, int number) { return memo.document()->findBlockByNumber(number - 1).text(); }

} // namespace

TEST_F(BoxesTest, HelpTextHas83LinesWithTheQuotedOnes)
{
    const QPlainTextEdit& memo = *forms.HelpBox->Text;
    // Blocks are the text's own lines, whatever the wrapping on screen. The assertion must come
    // first: without it a blank line missing at the end of the text would pass as an empty one.
    ASSERT_EQ(memo.document()->blockCount(), 83);
    EXPECT_TRUE(Line(memo, 1).startsWith("Ondulix version 1.0"));

    const struct {
        int number;
        const char* text;
    } quoted[] = {
        {7, "Générateur de fractales"},
        {11, "   Z(N+1) = Z(N)² + C"},
        {22, "   x(N + 1) = R * x(N) * [1 - x(N)]."},
        {29, "' Initialisation"},
        {30, "x = x0 "},
        {32, "Pour i = 1 à INIT : x = R * x * (1 - x)"},
        {33, "' Calcul de de l'exposant"},
        {34, "total = 0 "},
        {36, "Pour i = 1 à NLYAP :"},
        {37, "       x = r * x * (1 - x)"},
        {38, "       total = total + Log|r - 2 * r * x| / Log 2"},
        {39, "       exposant = total / NLYAP  "},
        {47, "Paramètres"},
        {53, "Couleur"},
        {59, "Centrage"},
        {63, "Formule"},
        {67, "- brute : la couleur est la conversion du nombre B + NI"},
        {68, "- congruence : la couleur dépend de B et du reste de la division de V par NI"},
        {69, "- hyperbolique : la couleur dépend de la B et du rapport VA / NI * NI"},
        {70, "- quadratique : la couleur dépend de la B et du rapport VA * VA / NI * NI"},
        {79, " "}, {80, " "}, {81, " "}, {82, " "}, {83, " "},
    };
    for (const auto& q : quoted)
        EXPECT_EQ(Line(memo, q.number), QString::fromUtf8(q.text)) << "line " << q.number;

    for (const int blank : {3, 6, 8, 10, 12, 14, 18, 21, 23, 25, 28, 31, 35, 40, 43, 46, 48, 52, 58, 62, 71, 74, 75, 77})
        EXPECT_EQ(Line(memo, blank), "") << "line " << blank;
    for (const int number : {9, 64 + 2, 76})
        EXPECT_TRUE(Line(memo, number).endsWith(':')) << "line " << number;
    EXPECT_TRUE(Line(memo, 73).contains("ci_dessus"));
    EXPECT_TRUE(Line(memo, 78).contains('@'));
}

TEST_F(BoxesTest, HelpBoxIsReadOnlyKeepsTabAndItsScrollPosition)
{
    THelpBox& box = *forms.HelpBox;
    EXPECT_EQ(box.windowTitle(), "Information");
    EXPECT_EQ(box.OK->geometry(), QRect(185, 368, 80, 25));
    EXPECT_EQ(box.Text->geometry(), QRect(8, 8, 425, 353));
    EXPECT_EQ(box.Text->palette().color(QPalette::Base), QColor(192, 192, 192));
    EXPECT_EQ(box.Text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(box.Text->lineWrapMode(), QPlainTextEdit::WidgetWidth);

    // Kept from before the typing, to be compared once the box has closed: neither the letters,
    // nor Delete, nor Tab may have changed it.
    const QString text = box.Text->toPlainText();
    int scrolled = 0;
    Run("HelpMenuItem", {[&](QDialog& dialog) {
            EXPECT_EQ(dialog.focusWidget(), box.OK);
            box.Text->setFocus();
            QTest::keyClicks(box.Text, "abc");
            QTest::keyClick(box.Text, Qt::Key_Delete);
            QTest::keyClick(box.Text, Qt::Key_Tab);
            EXPECT_EQ(dialog.focusWidget(), box.Text); // Tab stays in the memo
            QScrollBar* bar = box.Text->verticalScrollBar();
            // With nothing to scroll, half the maximum would be 0 and the later check of the
            // position would prove nothing.
            ASSERT_GT(bar->maximum(), 0);
            bar->setValue(bar->maximum() / 2);
            // Read back from the bar, so that the second opening is held to the position really
            // reached.
            scrolled = bar->value();
            ClickButton(&dialog, "OK");
        }});
    EXPECT_EQ(box.Text->toPlainText(), text);
    // Neither QDialog::Rejected (0) nor QDialog::Accepted (1), so a check against the usual codes
    // would miss a box closed by OK.
    EXPECT_EQ(box.result(), 2);

    // The cleared picture gives the pixel checked after the box closes a known colour, white.
    Main().ClearClick();
    Run("HelpMenuItem", {[&](QDialog& dialog) {
            // Both openings show the same box object, and the position must survive the closing
            // between them.
            EXPECT_EQ(box.Text->verticalScrollBar()->value(), scrolled);
            QTest::keyClick(&dialog, Qt::Key_Escape); // no cancel button: stays
            EXPECT_TRUE(dialog.isVisible());
            // Escape has left the box open, so the script has to close it another way.
            dialog.close();
        }});
    EXPECT_EQ(SurfacePixel(0, 0), 0xFFFFFFu); // the image redraw followed
}

TEST_F(BoxesTest, AboutBox)
{
    TAboutBox& box = *forms.AboutBox;
    EXPECT_EQ(box.windowTitle(), "A propos de Ondulix");
    EXPECT_EQ(box.EtichetaNume->text(), "Ondulix Version 1.0");
    EXPECT_EQ(box.RightsNotice->text(), "© 2026 Ondulix");
    // Only the presence of a text is required here, so its wording may change without touching the
    // test.
    EXPECT_FALSE(box.EtichetaAutorProgram->text().isEmpty());
    for (const QLabel* label : {box.EtichetaNume, box.EtichetaAutorProgram, box.RightsNotice})
        EXPECT_TRUE(label->font().bold()) << label->objectName().toStdString();

    // Each rectangle is x, y, width, height within the parent. The picture starts at -5, so its
    // first 5 columns are cut off and it ends before x = 124, clear of the labels at 136.
    const struct {
        const QWidget* widget;
        QRect geometry;
    } layout[] = {
        {box.BitMap, {-5, 0, 129, 113}},    {box.EtichetaNume, {136, 16, 128, 13}},
        {box.Linie, {136, 33, 273, 8}},     {box.EtichetaAutorProgram, {136, 56, 273, 13}},
        {box.RightsNotice, {136, 96, 145, 13}}, {box.OK, {328, 88, 80, 25}},
    };
    for (const auto& l : layout)
        EXPECT_EQ(l.widget->geometry(), l.geometry) << l.widget->objectName().toStdString();

    // The 160 x 120 picture, stretched to the control.
    ASSERT_EQ(box.BitMap->pixmap().size(), QSize(160, 120));
    // Without scaling, the 129 x 113 label would show only a part of the pixmap.
    EXPECT_TRUE(box.BitMap->hasScaledContents());
    EXPECT_EQ(box.Linie->frameShape(), QFrame::HLine);

    // Compares two truths for each child, nested ones included: OK must accept the focus and the
    // others must refuse it. A new widget that takes the focus fails here.
    for (const QWidget* child : box.findChildren<QWidget*>())
        EXPECT_EQ(child->focusPolicy() != Qt::NoFocus, child == box.OK) << child->objectName().toStdString();

    // As for the help box, a white pixel at the end shows that the image redraw followed the
    // closing.
    Main().ClearClick();
    Run("AboutMenuItem", {Press("OK")});
    EXPECT_EQ(box.result(), 2);
    EXPECT_EQ(SurfacePixel(0, 0), 0xFFFFFFu);
}
