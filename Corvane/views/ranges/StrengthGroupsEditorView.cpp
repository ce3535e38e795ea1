/*
 * Builds the strength-groups editing panel's content and keeps it in step with one
 * StrengthGroupsEditor. Control runs in a loop: fields, buttons, swatches, the grid brush and the
 * drag handles call the editor, its signals reach the view's refresh(), and refresh() pushes the
 * editor's state back into the widgets. Row widgets stand for positions in the list, not for
 * particular groups, so their callbacks look up mRow.index at the moment they run. A reorder drag
 * is tracked in the view rather than in the row, because the dragged group changes position while
 * the pressed handle stays put.
 */
#include "Corvane/views/ranges/StrengthGroupsEditorView.h"

#include "Corvane/app/Confirmation.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/StrengthColors.h"
#include "Corvane/components/design/Symbol.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/views/ranges/StrengthGroupsGridView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const TypeStyle titleStyle{.size = 13, .lineHeight = 18, .weight = QFont::Bold};
const TypeStyle badgeStyle{.size = 10, .lineHeight = 12, .weight = QFont::Bold, .trackingEm = 0.12};
const TypeStyle countsStyle{.size = 11.5, .lineHeight = 16, .weight = QFont::Normal, .monospacedDigit = true};

// A plain-text label in a type style; its colour is set by setInk.
QLabel* styledLabel(const QString& text, const TypeStyle& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Group names are typed by the user, so text that looks like markup must show as typed rather
    // than be rendered by QLabel.
    label->setTextFormat(Qt::PlainText);
    // countsStyle asks for monospaced digits, which keeps a counts line from shifting sideways as
    // its numbers change.
    label->setFont(style.font(1, std::nullopt, style.monospacedDigit));
    return label;
}

// Starts from the widget's current palette so that its other roles are kept. The colour is
// resolved for one appearance at the time of the call, so it has to be set again whenever the
// theme changes.
void setInk(QWidget* widget, const NamedColor& color, Appearance appearance)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color.resolve(appearance));
    widget->setPalette(palette);
}

// "minus.circle" in the remove grey.
class RemoveButton : public QAbstractButton {
public:
    RemoveButton(const Theme& theme, QWidget* parent) : QAbstractButton(parent), mTheme(theme)
    {
        setCursor(Qt::ArrowCursor);
        setFocusPolicy(Qt::TabFocus);
    }

    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Read from the theme on each paint, so the button needs no colour update of its own when
        // the appearance changes.
        QColor ink = Palette::borderDashed.resolve(mTheme.appearance());
        if (!isEnabled())
            ink.setAlphaF(0.5F);
        if (isDown())
            ink = ink.darker(120);
        painter.setPen(QPen(ink, 1.3));
        // The inset keeps the 1.3 wide pen inside the widget. At 16 x 16 the circle spans 1.5 to
        // 14.5 and the bar, 3.5 to either side of the middle at 8, runs from 4.5 to 11.5.
        const QRectF circle = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        painter.drawEllipse(circle);
        const QPointF middle = circle.center();
        painter.drawLine(QPointF(middle.x() - 3.5, middle.y()), QPointF(middle.x() + 3.5, middle.y()));
    }

private:
    const Theme& mTheme;
};

// "line.3.horizontal" at 11 points in mid grey, 12 wide, 4 below the row's top.
class DragHandle : public QWidget {
public:
    DragHandle(const Theme& theme, QWidget* parent) : QWidget(parent), mTheme(theme)
    {
        setFixedSize(12, 18);
        setCursor(Qt::OpenHandCursor);
        setToolTip(u"Drag to change its rank"_s);
        setAccessibleName(u"Drag to change its rank"_s);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintSymbol(painter, Symbol::line3Horizontal, QRectF(0, 4, 12, 12),
                    Palette::textTertiary.resolve(mTheme.appearance()));
    }

private:
    const Theme& mTheme;
};

// The "BRUSH" badge: bold caps in the badge ink inside a hairline rounded outline.
class BrushBadge : public QLabel {
public:
    BrushBadge(const Theme& theme, QWidget* parent) : QLabel(u"BRUSH"_s, parent), mTheme(theme)
    {
        setTextFormat(Qt::PlainText);
        setFont(badgeStyle.font());
        setContentsMargins(5, 1, 5, 1);
        setAlignment(Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QColor ink = Palette::accentStrong.resolve(mTheme.appearance());
        // The label's ink is set while painting, so the badge follows the theme without being
        // listed in the row's applyColors().
        setInk(this, Palette::accentStrong, mTheme.appearance());
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ink, 0.5));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 4, 4);
        // QLabel::paintEvent opens its own painter on this widget, and two painters cannot be
        // active on one device, so the outline's painter has to finish first.
        painter.end();
        QLabel::paintEvent(event);
    }

private:
    const Theme& mTheme;
};

// ringsError is on for all the fields made here; a field with no error text simply passes
// std::nullopt.
MacTextField::Spec fieldSpec(const QString& label, std::optional<QString> prompt, MacTextField::Kind kind,
                             std::optional<QString> error, bool wraps)
{
    return {.label = label,
            .prompt = std::move(prompt),
            .kind = kind,
            .error = std::move(error),
            .wraps = wraps,
            .ringsError = true};
}

// The values are positional, so their order has to follow PushButton::Spec. The shortcut comes
// last and may be left out.
PushButton::Spec buttonSpec(const QString& title, bool isDefault, bool isEnabled,
                            std::optional<QKeySequence> shortcut = std::nullopt)
{
    return {title,        MacControlSize::regular, isDefault, isEnabled, false, std::nullopt,
            std::nullopt, std::move(shortcut)};
}

} // namespace

const QString StrengthGroupsEditorView::hint =
    u"Click a group to make it the brush, then drag across hands to put them in it. Start on a hand it "
    u"already has to take hands out. Shift keeps a stroke in one row or column. Ctrl+Z undoes a stroke."_s;

// Keeps references to all three objects and must not be used after any of them. The surface has to
// be an ancestor of the grid, since eventFilter() maps positions from it with mapFrom().
StrengthGroupsGridBrush::StrengthGroupsGridBrush(StrengthGroupsEditor& editor, StrengthGroupsGridView& grid,
                                                 QWidget& surface)
    : mEditor(editor), mGrid(grid), mSurface(surface)
{
    surface.installEventFilter(this);
}

// Returning true consumes the event; returning false lets the surface handle it as usual. Left
// presses, left drags and the matching release are consumed, even where they miss the tiles.
bool StrengthGroupsGridBrush::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &mSurface)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress) {
            if (mouse->button() != Qt::LeftButton)
                return false;
            // Set even when the press lands beside the tiles, which is what lets a stroke start at
            // the first tile the drag reaches. Moves whose press never got to the surface, such as
            // one a row accepted, find this false and paint nothing.
            mDown = true;
        }
        if (!mDown || !(mouse->buttons() & Qt::LeftButton))
            return false;
        // Runs for the press and for each later move over a tile, so strokeBegan() is called many
        // times in a stroke, often for the same cell in a row. Shift may therefore change its
        // answer halfway through.
        if (const std::optional<int> cell = mGrid.metrics().cellIndex(mGrid.mapFrom(&mSurface, mouse->position())))
            mEditor.strokeBegan(*cell, mouse->modifiers().testFlag(Qt::ShiftModifier));
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!mDown || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        mDown = false;
        // Called for the release of any press seen here, including one that never touched a tile,
        // so the editor can get an end without a beginning.
        mEditor.strokeEnded();
        return true;
    default: return false;
    }
}

StrengthGroupsSwatch::StrengthGroupsSwatch(const Theme& theme, QWidget* parent) : QAbstractButton(parent), mTheme(theme)
{
    setFixedSize(18, 18);
    setFocusPolicy(Qt::TabFocus);
}

// Every refresh of the view calls this for each row, so an unchanged look returns early and costs
// no repaint.
void StrengthGroupsSwatch::setLook(StrengthTone tone, bool selected)
{
    if (tone == mTone && selected == mSelected)
        return;
    mTone = tone;
    mSelected = selected;
    update();
}

void StrengthGroupsSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mTheme.appearance();
    // The 12 x 12 square sits 3 in from each side of the 18 x 18 widget, leaving room for the
    // selection ring. Both outlines are inset by half their pen width, 0.5 for the 1 wide pen and
    // 0.75 for the 1.5 wide one, so that no stroke is cut off at its edge.
    const QRectF square(3, 3, 12, 12);
    QPainterPath shape;
    shape.addRoundedRect(square, 3, 3);
    // The fill depends on the group count as well as the index, so adding or removing a group can
    // recolour the swatches of all the others.
    painter.fillPath(shape, StrengthColors::step(mTone.index, mTone.groupCount).fill.resolve(appearance));
    painter.setPen(QPen(Palette::textTertiary.resolve(appearance), 1));
    painter.drawRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
    if (mSelected) {
        painter.setPen(QPen(Palette::accent.resolve(appearance), 1.5));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 4.25, 4.25);
    }
}

// Creates both the fields and the labels that replace them; apply() decides which are visible. A
// Trash row leaves mHandle, mRemove, mRangeField and mRangeLabel null, and a group row leaves
// mTrashRange null, so code shared by the two kinds has to test for that.
StrengthGroupsRowView::StrengthGroupsRowView(StrengthGroupsEditorView& owner, bool isTrash, const Theme& theme,
                                             QWidget* parent)
    : QWidget(parent), mOwner(owner), mTheme(theme), mIsTrash(isTrash)
{
    StrengthGroupsEditor& editor = owner.editor();
    mSwatch = new StrengthGroupsSwatch(theme, this);
    connect(mSwatch, &QAbstractButton::clicked, this, &StrengthGroupsRowView::pick);
    mNameLabel = styledLabel({}, TypeStyle::body, this);
    mBadge = new BrushBadge(theme, this);
    mCombos = styledLabel({}, countsStyle, this);
    mCombos->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->setContentsMargins(0, 0, 0, 0);
    if (isTrash) {
        mNameField = new MacTextField(
            {[&editor] { return editor.state().remainderName; },
             [&editor](const QString& name) { editor.renameRemainder(name); }},
            fieldSpec(u"Trash name"_s, u"Trash"_s, MacTextField::Kind::text, std::nullopt, false), theme, this);
        mTrashRange = styledLabel({}, TypeStyle::row, this);
        line->addSpacing(12);
        line->addWidget(mSwatch);
        line->addWidget(mNameField);
        line->addWidget(mNameLabel);
        line->addWidget(mBadge);
        line->addWidget(mTrashRange);
        line->addWidget(mCombos);
        line->addStretch(1);
        setLayout(line);
    } else {
        mHandle = new DragHandle(theme, this);
        // The handle has no mouse code of its own; its presses, moves and release are picked up in
        // eventFilter() and passed to the owner.
        mHandle->installEventFilter(this);
        mNameField = new MacTextField(
            {[this, &editor] {
                 const auto& buckets = editor.state().buckets;
                 // mRow is a copy from the last apply(), so its index can lie past the end once
                 // the editor's list has become shorter; the field then reads an empty name.
                 return mRow.index < int(buckets.size()) ? buckets[std::size_t(mRow.index)].name : QString();
             },
             [this, &editor](const QString& name) { editor.renameGroup(mRow.index, name); }},
            fieldSpec(u"Group name"_s, std::nullopt, MacTextField::Kind::text, std::nullopt, false), theme, this);
        auto* remove = new RemoveButton(theme, this);
        mRemove = remove;
        connect(remove, &QAbstractButton::clicked, this, [this, &editor] { editor.deleteGroup(mRow.index); });
        mRangeField = new MacTextField(
            {[this, &editor] { return editor.rangeText(mRow.index); },
             [this, &editor](const QString& text) { editor.setDraft(text, mRow.index); }},
            fieldSpec(u"Group range"_s, std::nullopt, MacTextField::Kind::rangeText, std::nullopt, true), theme, this);
        mRangeField->editor()->installEventFilter(this);
        mRangeLabel = styledLabel({}, TypeStyle::row, this);
        mRangeLabel->setWordWrap(true);
        // A long range never widens the column; it wraps at its commas instead.
        mRangeLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

        line->addWidget(mSwatch);
        line->addWidget(mNameField);
        line->addWidget(mNameLabel);
        line->addWidget(mBadge);
        line->addWidget(mCombos);
        line->addStretch(1);
        line->addWidget(mRemove);
        auto* stack = new QVBoxLayout;
        stack->setSpacing(4);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->addLayout(line);
        stack->addWidget(mRangeField);
        stack->addWidget(mRangeLabel);
        auto* outer = new QHBoxLayout(this);
        outer->setSpacing(6);
        outer->addWidget(mHandle, 0, Qt::AlignTop);
        outer->addLayout(stack, 1);
    }
    mNameField->setFixedWidth(130);
    connect(&theme, &Theme::appearanceChanged, this, &StrengthGroupsRowView::applyColors);
    applyColors();
}

// Brings the row up to date with one entry of the editor's rows(). It may be given a different
// group than last time, so everything that depends on the group is set again here.
void StrengthGroupsRowView::apply(const StrengthGroupsEditor::Row& row, int groupCount)
{
    // Must come before the refresh() calls below: the fields read their text through callbacks
    // that use mRow.index, and with the old index they would show another group's name or range.
    mRow = row;
    setAccessibleName(row.name);
    setAccessibleDescription(row.combosLine);
    StrengthGroupsEditor& editor = mOwner.editor();
    const bool fields = row.showsFields;
    // A group row that is the brush gets 9 above and 10 below instead of 7 and 7, so it stands 5
    // taller around its fields. Trash keeps 7 and 7 even as the brush.
    layout()->setContentsMargins(6, row.isBrush && !mIsTrash ? 9 : 7, 10, row.isBrush && !mIsTrash ? 10 : 7);
    mSwatch->setLook(row.swatch, row.isBrush);
    mSwatch->setAccessibleName(row.isTrash ? u"Make Trash the brush"_s : u"Make “%1” the brush"_s.arg(row.name));
    mNameField->setVisible(fields);
    mNameLabel->setVisible(!fields);
    mNameLabel->setText(row.name);
    mNameField->refresh();
    mBadge->setVisible(row.isBrush);
    mCombos->setText(row.combosLine);
    if (mIsTrash) {
        mTrashRange->setText(row.range);
    } else {
        mRemove->setVisible(fields);
        // With a single group left the button is disabled, so the last group cannot be removed
        // from here.
        mRemove->setEnabled(groupCount >= 2);
        const QString removeHelp = u"Remove “%1”. Its hands go to Trash."_s.arg(row.name);
        mRemove->setToolTip(removeHelp);
        mRemove->setAccessibleName(removeHelp);
        mRangeField->setVisible(fields);
        mRangeLabel->setVisible(!fields);
        QString wrappable = row.range;
        // Adds a zero-width space after each comma to give the label a place to break, so
        // "AA,KK,QQ" can wrap before KK or QQ. The replacement is done on a copy, and the
        // accessible name below keeps the plain text.
        mRangeLabel->setText(wrappable.replace(u',', u",\u200B"_s));
        mRangeLabel->setAccessibleName(row.range);
        // Changes the error alone and leaves the rest of the field's spec as the constructor built
        // it.
        MacTextField::Spec spec = mRangeField->spec();
        spec.error = editor.rangeError(row.index);
        mRangeField->setSpec(spec);
        mRangeField->refresh();
    }
    // The background painted in paintEvent() depends on mRow.isBrush, which may just have changed.
    update();
}

// Watches the drag handle and the range field's inner editor; a Trash row installs no filter.
// Consuming the handle's press also keeps it from reaching mousePressEvent(), so grabbing a handle
// does not change the brush.
bool StrengthGroupsRowView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mHandle) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton)
                mOwner.handlePressed(mRow.index);
            return true;
        // The pressed handle goes on receiving moves when the pointer is far outside it, so the
        // position is passed on in global coordinates for the view to match against all the rows.
        case QEvent::MouseMove: mOwner.handleMoved(mouse->globalPosition().toPoint()); return true;
        case QEvent::MouseButtonRelease: mOwner.handleReleased(); return true;
        default: return false;
        }
    }
    if (mRangeField && watched == mRangeField->editor() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            mOwner.editor().commitRange(mRow.index);
            // The key stops here: the field does not handle it, and it does not travel up to the
            // dialog around the view.
            return true;
        }
    }
    return false;
}

// Picks the group on a press anywhere in the row that no child took. The event stays accepted, so
// it does not go on to the view, where the grid brush would take it for the start of a stroke.
void StrengthGroupsRowView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pick();
}

void StrengthGroupsRowView::paintEvent(QPaintEvent*)
{
    if (!mRow.isBrush)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(shape, Palette::accentSoft.resolve(mTheme.appearance()));
}

void StrengthGroupsRowView::pick()
{
    mOwner.editor().setBrushPick(mIsTrash ? StrengthGroupsBrush::Target::remainder()
                                          : StrengthGroupsBrush::Target::group(mRow.index));
}

void StrengthGroupsRowView::applyColors()
{
    const Appearance appearance = mTheme.appearance();
    setInk(mNameLabel, Palette::textPrimary, appearance);
    setInk(mCombos, Palette::textSecondary, appearance);
    if (mRangeLabel)
        setInk(mRangeLabel, Palette::textSecondary, appearance);
    if (mTrashRange)
        setInk(mTrashRange, Palette::textSecondary, appearance);
    // Repaints the children lying over the row as well, so the swatch, badge, handle and remove
    // button, which read the theme while painting, change along with it.
    update();
}

StrengthGroupsEditorView::StrengthGroupsEditorView(StrengthGroupsEditor& editor, std::function<void()> onClose,
                                                   const Theme& theme, QWidget* parent)
    : QWidget(parent), mEditor(editor), mOnClose(std::move(onClose)), mTheme(theme)
{
    setAccessibleName(u"Edit Strength Groups"_s);
    auto* bands = new QVBoxLayout(this);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(22, 18, 22, 14);
    header->setSpacing(12);
    mTitle = styledLabel(u"Edit Strength Groups"_s, titleStyle, this);
    mPresetLabel = styledLabel(u"Preset name"_s, TypeStyle::control, this);
    mPresetName = new MacTextField(
        {[&editor] { return editor.presetName(); }, [&editor](const QString& name) { editor.setPresetName(name); }},
        fieldSpec(u"Preset name"_s, u"Preset name"_s, MacTextField::Kind::text, std::nullopt, false), theme, this);
    mPresetName->setFixedWidth(200);
    header->addWidget(mTitle, 0, Qt::AlignTop);
    header->addStretch(1);
    header->addSpacing(12);
    header->addWidget(mPresetLabel, 0, Qt::AlignTop);
    header->addWidget(mPresetName, 0, Qt::AlignTop);
    bands->addLayout(header);

    auto* work = new QHBoxLayout;
    work->setContentsMargins(22, 0, 22, 0);
    work->setSpacing(22);
    mGrid = new StrengthGroupsGridView(theme, StrengthGroupsMatrix::editorMetrics, this);
    // The surface is the whole view, so a drag may begin in the empty space around the grid. As a
    // member the brush is destroyed before QWidget deletes the grid it refers to.
    mBrush = std::make_unique<StrengthGroupsGridBrush>(editor, *mGrid, *this);
    mScroll = new QScrollArea(this);
    mScroll->setFrameShape(QFrame::NoFrame);
    mScroll->setWidgetResizable(true);
    mScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that is always there keeps the column at one width, so ranges do not wrap anew when
    // the groups outgrow the visible height.
    mScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mScroll->viewport()->setAutoFillBackground(false);
    mColumn = new QWidget;
    mColumnLayout = new QVBoxLayout(mColumn);
    mColumnLayout->setContentsMargins(0, 0, 4, 0);
    mColumnLayout->setSpacing(2);
    mHeading = styledLabel(u"Groups, strongest first"_s.toUpper(), TypeStyle::eyebrow, mColumn);
    mHeading->setContentsMargins(6, 0, 0, 4);
    mColumnLayout->addWidget(mHeading);
    // Made once and kept for the life of the view. Group rows are later inserted between the
    // heading and this row, which keeps Trash below them.
    mTrash = new StrengthGroupsRowView(*this, true, theme, mColumn);
    mColumnLayout->addWidget(mTrash);
    mAddGroup = new PushButton(
        buttonSpec(u"Add Group"_s, false, true), [&editor] { editor.addGroup(); }, theme, mColumn);
    auto* addLine = new QHBoxLayout;
    addLine->setContentsMargins(24, 8, 0, 0);
    addLine->addWidget(mAddGroup);
    addLine->addStretch(1);
    mColumnLayout->addLayout(addLine);
    mColumnLayout->addStretch(1);
    mScroll->setWidget(mColumn);
    // setWidget turns the column's background on; the panel's shows through instead.
    mColumn->setAutoFillBackground(false);
    work->addWidget(mGrid, 0, Qt::AlignTop);
    work->addWidget(mScroll, 1);
    bands->addLayout(work, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(22, 16, 22, 18);
    bottom->setSpacing(8);
    // Other kinds of source have no delete button: mDeletePreset stays null, and so does what
    // deletePresetButton() returns.
    if (editor.source().kind == StrengthGroupsEditor::Source::Kind::yours) {
        mDeletePreset = new PushButton(
            buttonSpec(u"Delete Preset…"_s, false, true), [this] { askToDelete(); }, theme, this);
        bottom->addWidget(mDeletePreset);
    }
    mHint = styledLabel(hint, TypeStyle::caption, this);
    mHint->setWordWrap(true);
    mHint->setMaximumWidth(600);
    mHint->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The hint takes the room first, up to its 600; the flexible space takes what is left.
    bottom->addWidget(mHint, 1);
    bottom->addSpacing(8);
    bottom->addStretch(0);
    // Closes without calling commitPresetName(), the step that save() requires first.
    mCancel = new PushButton(
        buttonSpec(u"Cancel"_s, false, true, QKeySequence(Qt::Key_Escape)), [this] { mOnClose(); }, theme, this);
    mSave = new PushButton(
        buttonSpec(u"Save"_s, true, true), [this] { save(); }, theme, this);
    bottom->addWidget(mCancel);
    bottom->addWidget(mSave);
    bands->addLayout(bottom);

    // The alert reads and writes its open state through the editor. Its first callback deletes the
    // preset and then closes, in that order because mOnClose ends the panel; the second does
    // nothing, so editing goes on.
    mDeleteAlert = new ConfirmationAlert(
        this,
        {[&editor] { return editor.isAskingToDelete(); }, [&editor](bool asking) { editor.setAskingToDelete(asking); }},
        [this](const Confirmation::Answer&) {
            mEditor.deletePreset();
            mOnClose();
        },
        [](const Confirmation::Answer&) {});

    // Any of these changes leads to one full refresh(), which can safely run several times for a
    // single edit. The braced list compiles only while the signals share one signature.
    for (auto signal : {&StrengthGroupsEditor::stateChanged, &StrengthGroupsEditor::rangeDraftsChanged,
                        &StrengthGroupsEditor::rangeErrorsChanged, &StrengthGroupsEditor::brushPickChanged,
                        &StrengthGroupsEditor::presetNameChanged, &StrengthGroupsEditor::nameErrorChanged})
        connect(&editor, signal, this, &StrengthGroupsEditorView::refresh);
    connect(&editor, &StrengthGroupsEditor::focusedNameChanged, this,
            [this] { QTimer::singleShot(0, this, &StrengthGroupsEditorView::focusName); });
    connect(&editor, &StrengthGroupsEditor::askingToDeleteChanged, mDeleteAlert, &ConfirmationAlert::refresh);
    // These labels hold resolved colours in their palettes, so they have to be inked again after
    // each change of appearance.
    auto applyColors = [this] {
        const Appearance appearance = mTheme.appearance();
        setInk(mTitle, Palette::textPrimary, appearance);
        setInk(mPresetLabel, Palette::textSecondary, appearance);
        setInk(mHeading, Palette::textSecondary, appearance);
        setInk(mHint, Palette::textSecondary, appearance);
    };
    connect(&theme, &Theme::appearanceChanged, this, applyColors);
    applyColors();
    // Comes last because refresh() uses the grid, the Trash row, the buttons, the preset field and
    // the alert, which must all exist by then.
    refresh();
}

StrengthGroupsEditorView::~StrengthGroupsEditorView() = default;

// Matches the number of row widgets to the number of groups by adding or deleting at the end;
// refresh() then fills them by position. Existing widgets stay through renames and reorders, which
// keeps a field's focus and a running handle drag alive.
void StrengthGroupsEditorView::rebuildRows()
{
    const std::size_t groups = mEditor.state().buckets.size();
    while (mRows.size() > groups) {
        delete mRows.back();
        mRows.pop_back();
    }
    while (mRows.size() < groups) {
        // The row goes in at the current count plus one: the first at 1, right after the heading
        // at 0, and a third, with two rows present, at 3. Trash and the Add Group line move down
        // each time.
        auto* row = new StrengthGroupsRowView(*this, false, mTheme, mColumn);
        // After the heading and the rows before it.
        mColumnLayout->insertWidget(int(mRows.size()) + 1, row);
        // A child added to a parent already on screen does not appear by being created, so it is
        // shown explicitly.
        row->show();
        mRows.push_back(row);
    }
}

// Redraws everything from the editor and keeps no state of its own. rebuildRows() has to run
// first, since an entry whose index has no row widget is skipped.
void StrengthGroupsEditorView::refresh()
{
    rebuildRows();
    const int groupCount = int(mEditor.state().buckets.size());
    const std::vector<StrengthGroupsEditor::Row> rows = mEditor.rows();
    for (const StrengthGroupsEditor::Row& row : rows) {
        if (row.isTrash)
            mTrash->apply(row, groupCount);
        else if (row.index < int(mRows.size()))
            mRows[std::size_t(row.index)]->apply(row, groupCount);
    }
    // Trash shows only when the editor lists it last. While hidden it gets no apply() and keeps
    // its earlier contents.
    mTrash->setVisible(!rows.empty() && rows.back().isTrash);
    // The grid is drawn from draftState(), whereas the number of rows comes from state().
    mGrid->setCells(StrengthGroupsPaneContent(mEditor.draftState()).cells);
    mAddGroup->setSpec(buttonSpec(u"Add Group"_s, false, groupCount < StrengthGroupsEditor::maxGroups));
    MacTextField::Spec spec = mPresetName->spec();
    spec.error = mEditor.nameError();
    mPresetName->setSpec(spec);
    mPresetName->refresh();
    // The question is set on every refresh, so its wording is current before the alert opens.
    // Without one the alert's confirmation is cleared.
    if (const std::optional<StrengthGroupsEditor::DeleteQuestion> question = mEditor.deleteText())
        mDeleteAlert->setConfirmation(Confirmation{question->question,
                                                   question->message,
                                                   {{question->confirm, Confirmation::Answer::Role::destructive},
                                                    {question->cancel, Confirmation::Answer::Role::cancel}}});
    else
        mDeleteAlert->setConfirmation(std::nullopt);
}

// Runs later than the signal that asked for it, so the index is read afresh and checked: by now it
// may be unset or point past the last row.
void StrengthGroupsEditorView::focusName()
{
    const std::optional<int> index = mEditor.focusedName();
    if (!index || *index < 0 || *index >= int(mRows.size()))
        return;
    MacTextField* field = mRows[std::size_t(*index)]->nameField();
    field->editor()->setFocus(Qt::OtherFocusReason);
    mScroll->ensureWidgetVisible(mRows[std::size_t(*index)]);
}

// Closes only once the editor accepts the preset name. If it refuses, the panel stays open, and
// refresh() puts nameError() on the name field.
void StrengthGroupsEditorView::save()
{
    if (mEditor.commitPresetName())
        mOnClose();
}

void StrengthGroupsEditorView::askToDelete()
{
    // refresh() clears the confirmation when there is no question, so the alert must not be raised
    // in that case.
    if (mEditor.deleteText())
        mEditor.setAskingToDelete(true);
}

// The pointer starts on the dragged group's own row, so both indices begin equal and nothing moves
// until another row is entered.
void StrengthGroupsEditorView::handlePressed(int index)
{
    mDragging = index;
    mDragOver = index;
}

// Moves the group as the drag goes on, not at the release. Dragging group 0 onto row 2 calls
// moveGroup(0, 2), then sets mDragging to 2 and mDragOver to 1, the new place of the group that
// was at 2. The pressed handle still belongs to the first row widget, so mDragging, not that row's
// index, says where the group is.
void StrengthGroupsEditorView::handleMoved(const QPoint& globalPosition)
{
    if (!mDragging)
        return;
    std::optional<int> under;
    for (std::size_t i = 0; i < mRows.size(); ++i) {
        StrengthGroupsRowView* row = mRows[i];
        if (row->rect().contains(row->mapFromGlobal(globalPosition))) {
            under = int(i);
            break;
        }
    }
    if (under == mDragOver)
        return;
    // Over no row, as in the 2 wide gap between two rows, this becomes empty, so the next row
    // reached counts as newly entered, even the one just left.
    mDragOver = under;
    if (!under || *under == *mDragging)
        return;
    const int from = *mDragging;
    const int target = *under;
    mEditor.moveGroup(from, target);
    mDragging = target;
    // The group the pointer entered made room one place towards where the dragged one came
    // from; while the pointer stays on it, whatever row now lies there, nothing moves again.
    mDragOver = target + (from < target ? -1 : 1);
}

// The order was already changed during the moves, so there is nothing to commit; clearing
// mDragging makes handleMoved() ignore what follows until the next press.
void StrengthGroupsEditorView::handleReleased()
{
    mDragging.reset();
    mDragOver.reset();
}

} // namespace corvane
