/*
 * Shows one range group as a card: a painted header line and, while the group is open, a body with
 * its editors and buttons. The card works on its own copy of the group. Clicks go to the model,
 * and setGroup brings the changed group back; refresh then derives the header, the buttons and the
 * body from it. The body's widgets exist only while the line is open, and their pointers are null
 * otherwise. Renaming lays a temporary field over the painted name until commitRename or
 * cancelRename takes it away.
 */
#include "Corvane/views/ranges/GroupCardView.h"

#include "Corvane/app/NameCheck.h"
#include "Corvane/components/design/ButtonAccessible.h"
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Symbol.h"
#include "Corvane/components/design/SymbolButton.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/design/WorkspaceText.h"
#include "Corvane/ranges/MatrixModel.h"

#include <QAccessible>
#include <QApplication>
#include <QBoxLayout>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Rounds to the nearest whole pixel: 19 points at a scale of 1.25 are 23.75 and become 24.
int scaledLength(double points, double ws)
{
    return int(std::lround(points * ws));
}

QFont nameFont(double ws)
{
    return TypeStyle::control.font(ws, QFont::DemiBold);
}

QFont countFont(double ws)
{
    return TypeStyle::row.font(ws, std::nullopt, true);
}

QFont frequencyFont(double ws)
{
    return TypeStyle::control.font(ws, QFont::DemiBold, true);
}

// An 11-point symbol that only shows: the lock before the locked note.
class SymbolMark final : public QWidget {
public:
    SymbolMark(Symbol symbol, const NamedColor& color, const Theme& theme, QWidget* parent)
        : QWidget(parent), mSymbol(symbol), mColor(color), mEnv(this, theme)
    {
        // The fixed policy holds the mark to its sizeHint, so a scale change has to tell the
        // layout that the hint is a new one.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { updateGeometry(); });
    }

    QSize sizeHint() const override
    {
        const int side = int(std::ceil(TypeStyle::caption.pixelSize(mEnv.ws())));
        // A full caption line high, though only as wide as the symbol; paintEvent centres the
        // symbol in that height, level with a line of caption text beside it.
        return {side, int(std::ceil(TypeStyle::caption.lineHeightAt(mEnv.ws())))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const double side = TypeStyle::caption.pixelSize(mEnv.ws());
        paintSymbol(painter, mSymbol, QRectF(0, (height() - side) / 2, side, side), mColor.resolve(mEnv.appearance()));
    }

private:
    Symbol mSymbol;
    NamedColor mColor;
    ControlEnvironment mEnv;
};

// Sets a label and an editor side by side in a row without a parent; the layout that takes the row
// adopts it. The label is centred in a frame of its own, and the frame is appended to labels so
// that the caller can give every frame the same size.
QWidget* labelledRow(const QString& title, QWidget* editor, const Theme& theme, std::vector<QWidget*>& labels)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QWidget;
    auto* centred = new QVBoxLayout(frame);
    centred->setContentsMargins(0, 0, 0, 0);
    auto* label = new WorkspaceText(TypeStyle::control, Palette::textSecondary, WorkspaceText::Flow::line, theme);
    label->setText(title);
    centred->addWidget(label, 0, Qt::AlignVCenter | Qt::AlignLeft);
    line->addWidget(frame, 0, Qt::AlignTop);
    line->addWidget(editor, 1);
    labels.push_back(frame);
    return row;
}

// Reuses the opacity effect the widget already has and creates one only the first time. The widget
// owns its effect, so nothing here has to delete it.
void setOpacity(QWidget& widget, double opacity)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(&widget);
        widget.setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
    // An effect at full opacity would only cost a buffer.
    effect->setEnabled(opacity < 1);
}

// The reverse of setOpacity: a disabled effect counts as 1, because full opacity is stored by
// switching the effect off. A null widget counts as 1 too, which lets a closed card be asked.
double opacityOf(const QWidget* widget)
{
    if (!widget)
        return 1;
    const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    return effect && effect->isEnabled() ? effect->opacity() : 1;
}

} // namespace

const QString GroupCardView::lockedNote = u"Locked. Unlock to change this group."_s;
const QString GroupCardView::editingNote = u"Click hands on the grid to add or remove them. Esc when done."_s;

// The chevron, dot, name, count and frequency in one painted button: a click, Space or Return
// opens or closes the card, a double-click on the name renames, and a press that travels past
// the drag distance drags the card instead.
class GroupCardView::TitlePart final : public QAbstractButton {
public:
    TitlePart(GroupCardView& card, const Theme& theme) : QAbstractButton(&card), mCard(card), mEnv(this, theme)
    {
        // Runs for each title part, but Qt keeps a factory it already knows only once.
        QAccessible::installFactory(accessible);
        // Tab reaches the line, while a click on it does not give it the focus.
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { updateGeometry(); });
        // Keyboard focus shows the design system's ring around the line.
        connect(&mEnv, &ControlEnvironment::stateChanged, this, [this] {
            if (mEnv.hasKeyboardFocus() && isEnabled())
                mEnv.setRing(FocusRing{Palette::accent, FocusRing::standard().width, 6 * mEnv.ws()});
            else
                mEnv.setRing(std::nullopt);
        });
    }

    // Reads as one button for the whole line, selected while the card is open.
    static QAccessibleInterface* accessible(const QString&, QObject* object)
    {
        // Qt offers the factory other objects as well; null leaves those to the remaining
        // factories. The state callback reads the card's line when it is asked, so the selection
        // is current without being stored.
        auto* title = dynamic_cast<TitlePart*>(object);
        if (!title)
            return nullptr;
        return new ButtonAccessible(title, QAccessible::Button, [title](QAccessible::State& state) {
            state.selectable = true;
            state.selected = title->mCard.line().isOpen;
        });
    }

    QSize sizeHint() const override
    {
        const double ws = mEnv.ws();
        return {scaledLength(120, ws), int(std::ceil(headerHeight(ws)))};
    }
    // The width may shrink to nothing, since headerLayout shortens the name and the count to the
    // room there is.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

    // 26 scaled points, or the control text's line height where that is larger. It is static so
    // that headerLayout can work without a title part.
    static double headerHeight(double ws) { return std::max(26 * ws, TypeStyle::control.lineHeightAt(ws)); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const double ws = mEnv.ws();
        const Appearance appearance = mEnv.appearance();
        const GroupLine& line = mCard.line();
        // The same layout serves painting, the tooltips and the rename field, so what the pointer
        // hits is what is drawn.
        const HeaderLayout at = GroupCardView::headerLayout(line, width(), ws);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double side = TypeStyle::caption.pixelSize(ws);
        paintSymbol(painter, line.isOpen ? Symbol::chevronDown : Symbol::chevronRight,
                    QRectF(at.chevron.center().x() - side / 2, at.chevron.center().y() - side / 2, side, side),
                    Palette::textTertiary.resolve(appearance));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::group(mCard.group().colorIndex).resolve(appearance));
        painter.drawEllipse(at.dot);
        const auto text = [&](const QRectF& rect, const QString& shown, const QFont& font, const NamedColor& color,
                              Qt::Alignment alignment) {
            painter.setFont(font);
            painter.setPen(color.resolve(appearance));
            painter.drawText(rect, alignment | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        };
        // The rename field lies here while it is open, and the old name would show around it.
        if (!mCard.isRenaming())
            text(at.name, at.nameText, nameFont(ws), Palette::textPrimary, Qt::AlignLeft);
        text(at.count, at.countText, countFont(ws), Palette::textSecondary, Qt::AlignLeft);
        text(at.frequency, line.frequency, frequencyFont(ws), Palette::textPrimary, Qt::AlignRight);
    }

    bool event(QEvent* event) override
    {
        // One widget carries three help texts, picked by position: the count, then the name, then
        // the rest of the line. Returning true keeps the event from the base class, which would
        // look for the widget's own tooltip.
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const HeaderLayout at = mCard.headerLayout();
            if (at.count.contains(help->pos()))
                showToolTipAt(*this, *help, mCard.line().countHelp, at.count.toAlignedRect());
            else if (at.name.contains(help->pos()) && !mCard.isRenaming())
                showToolTipAt(*this, *help, u"Double-click to rename"_s, at.name.toAlignedRect());
            else
                showToolTipAt(*this, *help, openHelp(), {});
            return true;
        }
        return QAbstractButton::event(event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        // The base class is not called for a press, so the release handler alone decides whether
        // this was a click, a drag or the end of a double-click.
        mPressed = true;
        mPressAt = event->position().toPoint();
        event->accept();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!mPressed)
            return;
        // The distance is the sum of both directions: with a start distance of 10, a move of 6
        // across and 4 down begins the drag. The move that begins it also reports its position,
        // and from then on it stays a drag even if the pointer comes back.
        if (!mDragging &&
            (event->position().toPoint() - mPressAt).manhattanLength() >= QApplication::startDragDistance()) {
            mDragging = true;
            emit mCard.dragStarted();
        }
        if (mDragging)
            emit mCard.dragMoved(event->globalPosition().toPoint());
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !mPressed)
            return;
        // The order matters: a drag ends as a drag and not as a click, and the release after a
        // renaming double-click is used up. What is left counts as a click only inside the line,
        // so moving off it takes the press back.
        mPressed = false;
        if (mDragging) {
            mDragging = false;
            emit mCard.dragEnded();
        } else if (mSkipRelease) {
            mSkipRelease = false;
        } else if (rect().contains(event->position().toPoint())) {
            click();
        }
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // Qt sends press, release, double-click, release, with the double-click in place of the
        // second press. On the name, mSkipRelease keeps the last release from toggling the card.
        // Elsewhere the double-click is treated as a plain press, so two quick clicks toggle
        // twice.
        if (event->button() == Qt::LeftButton && mCard.headerLayout().name.contains(event->position())) {
            // The first click of the pair opened or closed the card already.
            mPressed = true;
            mSkipRelease = true;
            mCard.beginRename();
            return;
        }
        mousePressEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        // The card toggles on the key press, for Return and Enter as for Space.
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            click();
            event->accept();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

    void keyReleaseEvent(QKeyEvent* event) override
    {
        // Space has done its work on the press; the base class, which clicks on the release of
        // Space, does not get to see it.
        if (event->key() == Qt::Key_Space) {
            event->accept();
            return;
        }
        QAbstractButton::keyReleaseEvent(event);
    }

public:
    QString openHelp() const { return mCard.line().isOpen ? u"Close this group"_s : u"Open this group"_s; }

private:
    GroupCardView& mCard;
    ControlEnvironment mEnv;
    bool mPressed = false;
    bool mDragging = false;
    bool mSkipRelease = false;
    QPoint mPressAt;
};

GroupCardView::GroupCardView(Sources sources, RangeGroup group, const Theme& theme, QWidget* parent)
    : QWidget(parent), mSources(std::move(sources)), mGroup(std::move(group)), mEnv(this, theme)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAttribute(Qt::WA_NoSystemBackground);
    // A click on the card's own surface takes the focus, which ends typing in its fields.
    setFocusPolicy(Qt::ClickFocus);

    mColumn = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    mTitle = new TitlePart(*this, theme);
    connect(mTitle, &QAbstractButton::clicked, this, [this] { mSources.model.toggleOpen(mGroup.id); });
    // These looks are only the starting ones: refreshButtons replaces symbol and colour and keeps
    // the two size functions given here.
    const auto look = [](Symbol symbol, const NamedColor& color) {
        return SymbolButton::Look{symbol, color, [](double ws) { return TypeStyle::caption.pixelSize(ws); },
                                  [](double ws) { return QSizeF(22 * ws, 22 * ws); }};
    };
    mColor = new SymbolButton(look(Symbol::eyeSlash, Palette::textTertiary), theme, this);
    // Asks the model for the opposite of what the card's copy holds. The copy does not change
    // here; it is replaced only in setGroup.
    connect(mColor, &QAbstractButton::clicked, this,
            [this] { mSources.model.setHighlighted(!mGroup.isHighlighted, mGroup.id); });
    mLock = new SymbolButton(look(Symbol::lockOpen, Palette::textTertiary), theme, this);
    connect(mLock, &QAbstractButton::clicked, this, [this] { mSources.model.setLocked(!mGroup.isLocked, mGroup.id); });
    header->addWidget(mTitle, 1);
    header->addWidget(mColor);
    header->addWidget(mLock);
    mColumn->addLayout(header);
    // applyScale finds the header as the column's first item, so the header has to be added before
    // this. refresh comes last because it fills the title and both buttons.
    applyScale();
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &GroupCardView::applyScale);
    refresh();
}

QAbstractButton* GroupCardView::titlePart() const
{
    return mTitle;
}

// Runs once from the constructor and again at each change of scale. The header only needs new
// margins and spacing, while an open body is thrown away and built anew.
void GroupCardView::applyScale()
{
    const double ws = mEnv.ws();
    mColumn->setContentsMargins(scaledLength(8, ws), scaledLength(4, ws), scaledLength(6, ws), scaledLength(4, ws));
    mColumn->setSpacing(0);
    static_cast<QHBoxLayout*>(mColumn->itemAt(0)->layout())->setSpacing(scaledLength(4, ws));
    if (mBody) {
        // The body's lengths are set when it is built.
        dropBody();
        buildBody();
        // Brings back the note as well: dropBody cleared mNoteText, so the note's text counts as
        // new and its row is built at the new scale.
        refreshBody();
    }
}

// Replaces the card's copy of the group. An open body can stay, because its editors fetch the
// group through a callback and see the new one at their next refresh.
void GroupCardView::setGroup(RangeGroup group)
{
    mGroup = std::move(group);
    refresh();
}

void GroupCardView::refresh()
{
    // The line comes first, since the title's texts, the body's presence and the note are all read
    // from it. Without a blocked callback a default mask is used.
    mLine = GroupLine::of(mGroup, mSources.model, mSources.blocked ? mSources.blocked() : CardMask{});
    setAccessibleName(mGroup.name);
    mTitle->setAccessibleName(mLine.name + u", "_s + mLine.count + u", "_s + mLine.frequency);
    mTitle->setAccessibleDescription(mTitle->openHelp());
    refreshButtons();
    // The body is built or dropped only when it disagrees with the line. A refresh of a card that
    // stays open therefore keeps its editors, and with them the focus and any typing.
    if (mLine.isOpen && !mBody)
        buildBody();
    else if (!mLine.isOpen && mBody)
        dropBody();
    refreshBody();
    mTitle->update();
    update();
}

void GroupCardView::refreshButtons()
{
    const auto look = [this](Symbol symbol, const NamedColor& color) {
        // The lock borrows the colour button's look too; both were made with the same size
        // functions, so only symbol and colour need to differ.
        SymbolButton::Look changed = mColor->look();
        changed.symbol = symbol;
        changed.color = color;
        return changed;
    };
    // The symbol shows the state the group is in, while the help text names what a click will do.
    // The lock below follows the same rule.
    if (mGroup.isHighlighted) {
        mColor->setLook(look(Symbol::eyeFill, Palette::group(mGroup.colorIndex)));
        mColor->setHelp(u"Hide this group's color on the grid"_s, u"Hide this group's color on the grid"_s);
    } else {
        mColor->setLook(look(Symbol::eyeSlash, Palette::textTertiary));
        mColor->setHelp(u"Show this group's color on the grid"_s, u"Show this group's color on the grid"_s);
    }
    if (mGroup.isLocked) {
        mLock->setLook(look(Symbol::lockFill, Palette::accent));
        mLock->setHelp(u"Unlock this group"_s, u"Unlock this group"_s);
    } else {
        mLock->setLook(look(Symbol::lockOpen, Palette::textTertiary));
        mLock->setHelp(u"Lock this group"_s, u"Lock this group"_s);
    }
}

// Places chevron and dot from the left and the frequency from the right; name and count share what
// remains. At scale 1 the chevron spans 0 to 12, the dot 19 to 27, and the name starts at 34. Only
// the arguments and the scaled fonts matter, so it can be called without a card.
GroupCardView::HeaderLayout GroupCardView::headerLayout(const GroupLine& line, double width, double ws)
{
    HeaderLayout at;
    at.height = TitlePart::headerHeight(ws);
    const double middle = at.height / 2;
    const double gap = 7 * ws;
    at.chevron = QRectF(0, 0, 12 * ws, at.height);
    double x = at.chevron.right() + gap;
    at.dot = QRectF(x, middle - 4 * ws, 8 * ws, 8 * ws);
    x = at.dot.right() + gap;

    const QFontMetricsF names(nameFont(ws));
    const QFontMetricsF counts(countFont(ws));
    const QFontMetricsF frequencies(frequencyFont(ws));
    // Keeping at least 38 points stops the count from shifting while a short frequency changes; a
    // longer one takes its extra width from the room for name and count.
    const double frequencyWidth = std::max(38 * ws, std::ceil(frequencies.horizontalAdvance(line.frequency)));
    at.frequency = QRectF(width - frequencyWidth, 0, frequencyWidth, at.height);
    // Between the name and the count: a gap, a space of at least 8, a gap; then a gap before
    // the frequency.
    const double room = std::max(0.0, at.frequency.left() - gap - x - (gap + 8 * ws + gap));
    // The name is served first. At width 300 and scale 1, with a frequency 38 wide, the room is
    // 262 - 7 - 34 - 22 = 199. A name of 150 leaves 49 for the count; a name of 250 is cut to 199
    // and the count gets width 0. A very narrow card has room 0, not a negative one.
    const double nameWidth = std::min(std::ceil(names.horizontalAdvance(line.name)), room);
    const double countWidth = std::min(std::ceil(counts.horizontalAdvance(line.count)), room - nameWidth);
    at.name = QRectF(x, 0, nameWidth, at.height);
    // Set against the frequency, so spare room opens between the name and the count.
    at.count = QRectF(at.frequency.left() - gap - countWidth, 0, countWidth, at.height);
    at.nameText = names.elidedText(line.name, Qt::ElideRight, nameWidth);
    at.countText = counts.elidedText(line.count, Qt::ElideRight, countWidth);
    return at;
}

GroupCardView::HeaderLayout GroupCardView::headerLayout() const
{
    return headerLayout(mLine, mTitle->width(), ws());
}

// Opens a field over the name, as a child of the title part. Typing goes into mNameBuffer, and the
// group keeps its name until commitRename sends the new one to the model. A call during a rename
// does nothing, so text already typed is not lost.
void GroupCardView::beginRename()
{
    if (mEditingName)
        return;
    mNameBuffer = mGroup.name;
    mEditingName = true;
    mNameField = new MacTextField(Binding<QString>::of(mNameBuffer),
                                  MacTextField::Spec{.label = u"Group name"_s, .size = MacControlSize::small},
                                  mEnv.theme(), mTitle);
    const HeaderLayout at = headerLayout();
    const int height = mNameField->sizeHint().height();
    // The field may spread over the free space up to one gap before the count, and is at least 60
    // points wide. At scale 1, a name from 34 to 84 with the count at 200 gives a field from 34 to
    // 193.
    const double right = std::max(at.name.right(), at.count.left() - 7 * ws());
    mNameField->setGeometry(
        QRectF(at.name.left(), (at.height - height) / 2, std::max(right - at.name.left(), 60 * ws()), height)
            .toAlignedRect());
    mNameField->show();
    auto* editor = qobject_cast<QLineEdit*>(mNameField->editor());
    // The filter catches Escape and the loss of focus; Return arrives through the signal connected
    // below.
    editor->installEventFilter(this);
    editor->selectAll();
    editor->setFocus(Qt::MouseFocusReason);
    connect(editor, &QLineEdit::returnPressed, this, &GroupCardView::commitRename);
    mTitle->update();
}

void GroupCardView::commitRename()
{
    if (!mEditingName)
        return;
    // Lowered before endRename, because hiding the field takes the focus from its editor. The
    // FocusOut then comes back through eventFilter into commitRename, which must find the rename
    // already over or it would commit twice.
    mEditingName = false;
    const QString trimmed = NameCheck::trimmed(mNameBuffer);
    endRename();
    // A name with nothing left after trimming ends the rename and keeps the old one. The model is
    // told last, when the field is gone and the card is back in its normal state.
    if (!trimmed.isEmpty())
        mSources.model.renameGroup(mGroup.id, trimmed);
}

bool GroupCardView::eventFilter(QObject* watched, QEvent* event)
{
    if (mNameField && watched == mNameField->editor()) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Escape stops here and reaches neither the editor nor a handler further up, so it
            // ends the rename and nothing else.
            cancelRename();
            return true;
        }
        // Clicking elsewhere commits the name. The event is still passed on, since the editor
        // needs it to finish losing the focus.
        if (event->type() == QEvent::FocusOut)
            commitRename();
    }
    return QWidget::eventFilter(watched, event);
}

void GroupCardView::cancelRename()
{
    if (!mEditingName)
        return;
    // As in commitRename the flag falls first; otherwise the FocusOut from hiding the field would
    // commit the text that is being discarded.
    mEditingName = false;
    endRename();
}

// The common end of both ways out of a rename. It can run inside a signal or event of the field's
// own editor, so the field is hidden now and deleted later. Clearing the pointer ends the match in
// eventFilter, and refresh paints the name again.
void GroupCardView::endRename()
{
    if (mNameField) {
        mNameField->hide();
        mNameField->deleteLater();
        mNameField = nullptr;
    }
    refresh();
}

// Builds the body at the current scale and adds it below the header. Enabled states, opacity and
// the note are not set here, so refreshBody has to follow, as it does in both callers. An existing
// body must be dropped first.
void GroupCardView::buildBody()
{
    const double ws = mEnv.ws();
    const Theme& theme = mEnv.theme();
    mBody = new QWidget(this);
    auto* body = new QVBoxLayout(mBody);
    body->setContentsMargins(scaledLength(19, ws), scaledLength(6, ws), scaledLength(2, ws), scaledLength(4, ws));
    body->setSpacing(scaledLength(12, ws));

    // A function and not a copy, so the editors read the card's present group after each setGroup.
    // It holds this, which outlives the editors because they are children of the card's body.
    const GroupSource group = [this]() -> const RangeGroup& { return mGroup; };
    mFrequency = new GroupFrequencyEditor(mSources.model, group, theme);
    mSuits = new GroupSuitRuleEditor(mSources.model, group, mSources.deck, theme);
    mRows = new QWidget;
    auto* rows = new QVBoxLayout(mRows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(scaledLength(12, ws));
    std::vector<QWidget*> labels;
    for (QWidget* row :
         {labelledRow(u"Frequency"_s, mFrequency, theme, labels), labelledRow(u"Suits"_s, mSuits, theme, labels)}) {
        static_cast<QHBoxLayout*>(row->layout())->setSpacing(scaledLength(12, ws));
        rows->addWidget(row);
    }
    // One width for both labels makes the editors start at the same x. The fixed height, with the
    // frame at the top of its row, centres the label on the first 24 points of the editor, however
    // tall the editor grows.
    for (QWidget* label : labels)
        label->setFixedSize(scaledLength(66, ws), scaledLength(24, ws));
    body->addWidget(mRows);

    // A column of its own for the buttons, so that refreshBody can add the note beneath them and
    // take it away without touching the rows above.
    mActionsColumn = new QVBoxLayout;
    mActionsColumn->setSpacing(scaledLength(8, ws));
    mActions = new QWidget;
    auto* buttons = new QHBoxLayout(mActions);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(scaledLength(8, ws));
    mEditButton = new PushButton(
        PushButton::Spec{u"Edit Hands on Grid"_s, MacControlSize::small, false, true, false, lockedNote, std::nullopt,
                         std::nullopt},
        [this] { mSources.model.toggleActive(mGroup.id); }, theme);
    mDeleteButton = new PushButton(
        PushButton::Spec{u"Delete Group"_s, MacControlSize::small, false, true, false, lockedNote,
                         u"Delete this group (its hands return to the painted range)"_s, std::nullopt},
        [this] { mSources.model.deleteGroup(mGroup.id); }, theme);
    buttons->addWidget(mEditButton);
    buttons->addWidget(mDeleteButton);
    buttons->addStretch(1);
    mActionsColumn->addWidget(mActions);
    body->addLayout(mActionsColumn);
    mNoteText.clear();
    mColumn->addWidget(mBody);
    mBody->show();
}

// Hides the body at once but deletes it later, since the click or edit that led here may still be
// running in one of its widgets. Every pointer into the body is cleared with it, which is what
// refreshBody and the opacity getters rely on.
void GroupCardView::dropBody()
{
    if (!mBody)
        return;
    mBody->hide();
    mBody->deleteLater();
    mBody = nullptr;
    mRows = nullptr;
    mActions = nullptr;
    mActionsColumn = nullptr;
    mFrequency = nullptr;
    mSuits = nullptr;
    mEditButton = nullptr;
    mDeleteButton = nullptr;
    mNote = nullptr;
    mNoteRow = nullptr;
    mNoteText.clear();
}

// Brings an open body in line with the group and mLine, so mLine has to be up to date before the
// call. Without a body it does nothing.
void GroupCardView::refreshBody()
{
    if (!mBody)
        return;
    const bool locked = mGroup.isLocked;
    const double opacity = locked ? lockedOpacity : 1;
    // The rows are disabled as a whole, which reaches the editors inside. The actions are only
    // dimmed here; their buttons are disabled through their own specs below.
    mRows->setEnabled(!locked);
    setOpacity(*mRows, opacity);
    setOpacity(*mActions, opacity);
    mFrequency->refresh();
    mSuits->refresh();
    // The spec is copied, changed and set again, so title, size and help stay as buildBody gave
    // them.
    PushButton::Spec edit = mEditButton->spec();
    edit.isEnabled = !locked;
    edit.isOn = mLine.isEditing;
    mEditButton->setSpec(edit);
    PushButton::Spec remove = mDeleteButton->spec();
    remove.isEnabled = !locked;
    mDeleteButton->setSpec(remove);

    // Locked outranks editing: a group that is both shows the locked note. With neither, the text
    // is empty and no row is made.
    const QString text = locked ? lockedNote : mLine.isEditing ? editingNote : QString();
    // An unchanged text keeps the row it has, so frequent refreshes do not rebuild the note.
    if (text == mNoteText)
        return;
    mNoteText = text;
    if (mNoteRow) {
        mNoteRow->hide();
        mNoteRow->deleteLater();
    }
    mNoteRow = nullptr;
    mNote = nullptr;
    if (text.isEmpty())
        return;
    const double ws = mEnv.ws();
    mNoteRow = new QWidget;
    auto* row = new QHBoxLayout(mNoteRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(scaledLength(6, ws));
    if (locked)
        row->addWidget(new SymbolMark(Symbol::lockFill, Palette::accent, mEnv.theme(), mNoteRow), 0, Qt::AlignTop);
    mNote = new Note(Note::Spec{text, false}, std::nullopt, {}, u"Dismiss"_s, mEnv.theme(), mNoteRow);
    row->addWidget(mNote, 1);
    mActionsColumn->addWidget(mNoteRow);
}

// Gives 1 for a closed card as well as for an unlocked one, so it does not tell the two apart.
double GroupCardView::rowsOpacity() const
{
    return opacityOf(mRows);
}

double GroupCardView::actionsOpacity() const
{
    return opacityOf(mActions);
}

void GroupCardView::paintEvent(QPaintEvent*)
{
    const Appearance appearance = mEnv.appearance();
    const double radius = 8 * ws();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::surfaceSunken.resolve(appearance));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    if (mLine.isEditing) {
        const double width = 1.5;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Palette::group(mGroup.colorIndex).resolve(appearance), width));
        // A pen is centred on its path, so half of the 1.5 would fall outside the card and be cut
        // off. Moving the path in by 0.75 keeps the whole line visible, and taking the same from
        // the radius, 8 to 7.25 at scale 1, keeps its corners parallel to the card's.
        const double inset = width / 2;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
    }
}

} // namespace corvane
