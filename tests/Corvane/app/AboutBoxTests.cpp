/*
 * Builds the About box under a style that puts icons on standard dialog buttons and checks that
 * its single button has none, and that its text is shown literally. The style is application-wide,
 * so the test installs it before building the box and puts the earlier one back at the end.
 */
#include "Corvane/app/AboutBox.h"
#include "Corvane/app/AppVersionLabel.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyle>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

class AboutBoxTest : public GuiTest {};

// A desktop style that asks for icons on dialog buttons, as the generic Unix theme does.
class IconButtonsStyle : public QProxyStyle {
public:
    // Only the hint for button icons is forced; the other hints go on to the wrapped style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

TEST_F(AboutBoxTest, ShowsThePlainTextAndAnOKButtonWithoutAStockIcon)
{
    const QString styleBefore = QApplication::style()->name();
    // QApplication takes ownership of the style, so it is not deleted here.
    QApplication::setStyle(new IconButtonsStyle);
    const AboutPanelOptions options{u"Corvane"_s, u"0.1.0"_s, u"<b>7</b>"_s, u"Beta"_s};
    const std::unique_ptr<QMessageBox> about(makeAboutBox(options, nullptr));
    QMessageBox stock(QMessageBox::NoIcon, u"Stock"_s, u"Text"_s, QMessageBox::Ok);
    // Proves that the style works: without it, the check for a missing icon further down would
    // pass under a style that never gives icons.
    ASSERT_FALSE(stock.button(QMessageBox::Ok)->icon().isNull()) << "the style gives standard buttons icons";

    EXPECT_EQ(about->windowTitle(), u"About Corvane"_s);
    // The tags in the build value must come out as typed, which plain text format ensures.
    EXPECT_EQ(about->text(), u"Corvane\nVersion 0.1.0 (<b>7</b>)\nBeta"_s);
    EXPECT_EQ(about->textFormat(), Qt::PlainText);
    ASSERT_EQ(about->buttons().size(), 1);
    EXPECT_EQ(about->buttonRole(about->buttons().front()), QMessageBox::AcceptRole);
    EXPECT_TRUE(about->buttons().front()->icon().isNull());
    EXPECT_FALSE(about->iconPixmap().isNull());
    QApplication::setStyle(styleBefore);
}
