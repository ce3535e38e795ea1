#include "Corvane/views/home/HomeSearchRow.h"

#include "Corvane/app/menu/MenuShortcut.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Symbol.h"
#include "Corvane/components/design/SymbolButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/home/StartPageController.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvane {

using namespace Qt::StringLiterals;

namespace {

constexpr double searchRowSpacing = 8;

// The glass, drawn in the control text style's size and the secondary text colour.
class SearchGlass final : public QWidget {
public:
    SearchGlass(const ControlEnvironment& env, QWidget* parent) : QWidget(parent), mEnv(env)
    {
        setAccessibleName(u"Search"_s);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    static double side(double ws) { return SymbolButton::side(TypeStyle::control, ws); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double s = side(mEnv.ws());
        paintSymbol(painter, Symbol::magnifyingGlass, QRectF((width() - s) / 2, (height() - s) / 2, s, s),
                    Palette::textSecondary.resolve(mEnv.appearance()));
    }

private:
    const ControlEnvironment& mEnv;
};

} // namespace

HomeSearchRow::HomeSearchRow(StartPageController& controller, const Theme& theme, QWidget* parent)
    : QWidget(parent), mController(controller), mEnv(this, theme)
{
    mLayout = new QHBoxLayout(this);
    mLayout->setContentsMargins(0, 0, 0, 0);
    mGlass = new SearchGlass(mEnv, this);
    mField = new MacTextField(
        {[this] { return mController.state().query; }, [this](const QString& query) { mController.setQuery(query); }},
        {.label = u"Search Home"_s,
         .prompt = u"Search spots, ranges and folders"_s,
         .help = u"Search names, tags, aliases · pot>20 / pot<=5 filter by pot in big blinds"_s},
        theme, this);
    mField->editor()->installEventFilter(this);
    mShortcut = new QLabel(shortcutText(), this);
    mShortcut->setTextFormat(Qt::PlainText);
    // In the column's rows a label would take the view's text role, which the appearance leaves dark.
    mShortcut->setForegroundRole(QPalette::WindowText);
    mLayout->addWidget(mGlass, 0, Qt::AlignVCenter);
    mLayout->addWidget(mField, 1, Qt::AlignVCenter);
    mLayout->addWidget(mShortcut, 0, Qt::AlignVCenter);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &HomeSearchRow::applyScale);
    connect(&theme, &Theme::appearanceChanged, this, &HomeSearchRow::applyAppearance);
    applyScale();
    applyAppearance();
}

QString HomeSearchRow::shortcutText()
{
    return displayText(KeyboardShortcut{U'o', Qt::ControlModifier});
}

void HomeSearchRow::refresh()
{
    mField->refresh();
}

void HomeSearchRow::applyScale()
{
    const double ws = mEnv.ws();
    mLayout->setSpacing(int(std::lround(searchRowSpacing * ws)));
    const int side = int(std::ceil(SearchGlass::side(ws)));
    mGlass->setFixedSize(side, side);
    const QFont font = TypeStyle::caption.font(ws);
    mShortcut->setFont(font);
    // The glyphs' ink may reach past their advance, the last one's over the column's edge: the
    // label keeps room for all of it.
    const QFontMetricsF metrics(font);
    const QRectF ink = metrics.boundingRect(shortcutText());
    const double advance = metrics.horizontalAdvance(shortcutText());
    mShortcut->setContentsMargins(int(std::ceil(std::max(0.0, -ink.left()))), 0,
                                  int(std::ceil(std::max(0.0, ink.right() - advance))), 0);
}

void HomeSearchRow::applyAppearance()
{
    QPalette palette = mShortcut->palette();
    palette.setColor(QPalette::WindowText, Palette::textSecondary.resolve(mEnv.appearance()));
    mShortcut->setPalette(palette);
    mGlass->update();
}

// Return opens the first hit and goes no further, so the column does not open its current row
// too. Esc is left alone: the page ends selection mode with it and the query stays.
bool HomeSearchRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mField->editor()) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                mController.openFirstSearchHit();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            if (!mController.state().searchFocused)
                mController.setSearchFocused(true);
            break;
        case QEvent::FocusOut: {
            // The window going to the back, or a menu opening, keeps the cursor in the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                mController.setSearchFocused(false);
            break;
        }
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace corvane
