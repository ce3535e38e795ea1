/*
 * Builds a note's card once, from top to bottom: header, optional news, optional caption and a
 * button row. The height is worked out at the end of the constructor from the texts wrapped at the
 * fixed width, so every part must be in the layout by then, and a text changed later would not
 * resize the card. News lines are widgets of their own that paint a bullet beside a wrapping
 * label.
 */
#include "Corvane/views/main/UpdateNoteCard.h"

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/ThemedText.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Word wrap makes the label's height depend on its width, which the card's height calculation
// relies on. Leading alignment follows the layout direction.
QLabel* noteCardText(const QString& text, const TypeStyle& style, const NamedColor& color, const Theme& theme,
                     QWidget* parent)
{
    QLabel* label = themedText(text, style, color, theme, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    return label;
}

// The column has no parent yet; adding it to another layout hands over its ownership.
QVBoxLayout* noteCardColumn(int spacing)
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

} // namespace

// The left margin keeps the label, and so its wrapped lines, clear of the bullet. The theme is
// held by reference and must outlive the line.
UpdateNewsLine::UpdateNewsLine(const QString& text, const Theme& theme, QWidget* parent)
    : QWidget(parent), mText(noteCardText(text, TypeStyle::control, Palette::textPrimary, theme, this)), mTheme(theme)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(bulletColumn, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(mText);
    // The bullet's colour is resolved while painting, so a change of appearance needs a repaint.
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void UpdateNewsLine::paintEvent(QPaintEvent*)
{
    // The bullet centred in its column, on the first line's baseline.
    QPainter painter(this);
    const QFont font = mText->font();
    const QFontMetricsF metrics(font);
    const QString bullet = u"\u2022"_s;
    // A bullet 6 wide in the 16 wide column starts at 5.
    const double x = (bulletColumn - metrics.horizontalAdvance(bullet)) / 2;
    painter.setFont(font);
    painter.setPen(Palette::textPrimary.resolve(mTheme.appearance()));
    // drawText takes the baseline, not the top. The label's text is aligned to its top, so its y
    // plus the ascent is the baseline of the first line, however many follow.
    painter.drawText(QPointF(x, mText->y() + metrics.ascent()), bullet);
}

UpdateNoteCard::UpdateNoteCard(const UpdateNote& note, const std::vector<QWidget*>& buttons, const Theme& theme,
                               QWidget* parent)
    : QWidget(parent)
{
    // The card's texts keep their size at any workspace scale; its buttons go with them.
    new WorkspaceContext(this);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(insetLeading, insetTop, insetTrailing, insetBottom);
    stack->setSpacing(partSpacing);

    QVBoxLayout* header = noteCardColumn(headerSpacing);
    mTitle = noteCardText(note.title, TypeStyle::bodyStrong, Palette::textPrimary, theme, this);
    mSubtitle = noteCardText(note.subtitle, TypeStyle::caption, Palette::textSecondary, theme, this);
    header->addWidget(mTitle);
    header->addWidget(mSubtitle);
    stack->addLayout(header);

    // Without news the heading stays null, the list of lines stays empty and no extra gap is laid
    // out.
    if (!note.news.isEmpty()) {
        QVBoxLayout* news = noteCardColumn(newsSpacing);
        mNewsHeading =
            noteCardText(u"What\u2019s new"_s.toUpper(), TypeStyle::eyebrow, Palette::textSecondary, theme, this);
        news->addWidget(mNewsHeading);
        QVBoxLayout* lines = noteCardColumn(lineSpacing);
        for (const QString& line : note.news) {
            auto* shown = new UpdateNewsLine(line, theme, this);
            mNewsLines.push_back(shown);
            lines->addWidget(shown);
        }
        news->addLayout(lines);
        stack->addLayout(news);
    }

    if (note.caption) {
        mCaption = noteCardText(*note.caption, TypeStyle::caption, Palette::textSecondary, theme, this);
        stack->addWidget(mCaption);
    }

    mButtons = new QWidget(this);
    auto* row = new QHBoxLayout(mButtons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(buttonSpacing);
    row->addStretch(1);
    // Adding a button makes the row its parent, so the card's destruction takes the buttons along.
    for (QWidget* button : buttons)
        row->addWidget(button, 0, Qt::AlignVCenter);
    stack->addWidget(mButtons);

    setFixedWidth(cardWidth);
    // The height includes the insets. At 330 wide, texts wrap at 330 - 16 - 16 = 298, and news
    // lines at 282 after the bullet column.
    setFixedHeight(stack->totalHeightForWidth(cardWidth));
}

} // namespace corvane
