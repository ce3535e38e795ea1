/*
 * Builds the sheet's controls once and then keeps them in step with a single HandSetupEditor.
 * Clicks, Return and focus changes go through run(), which applies one editor operation and then
 * lets refresh() rewrite the controls from the setup. Typing goes straight to the editor's text
 * setters without a refresh, so a field is not rewritten under the user's hands. mRefreshing shuts
 * out the focus changes that a refresh can cause. The constructor has to build form, felt and
 * buttons before it makes connections and refreshes, because both use those widgets.
 */
#include "Corvane/views/hands/HandEntrySetupSheet.h"

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Divider.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/ThemedText.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/hands/HandEntrySetup.h"
#include "Corvane/views/hands/HandSetupControls.h"
#include "Corvane/views/hands/HandSetupFelt.h"
#include "Corvane/views/hands/HandSetupStyle.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Signals, focus tests and tab order need the inner line edit rather than the field around it. The
// result is used without a null check, so a field's editor has to be a QLineEdit.
QLineEdit* lineOf(const MacTextField* field)
{
    return qobject_cast<QLineEdit*>(field->editor());
}

MacTextField::Spec amountSpec(const QString& label)
{
    return {.label = label,
            .kind = MacTextField::Kind::amount,
            .size = MacControlSize::small,
            .alignment = MacTextField::Alignment::center};
}

// The values are positional and have to follow the order of PushButton::Spec. An empty shortcut
// leaves the button without a key: Cancel passes Escape here, Start hand passes none.
PushButton::Spec buttonSpec(const QString& title, std::optional<QKeySequence> shortcut)
{
    return {title, MacControlSize::regular, false, true, false, std::nullopt, std::nullopt, std::move(shortcut)};
}

} // namespace

// Both endings share one closing callback, and mStarting tells them apart: the start button sets
// it before it calls the editor, so done() gives Accepted; otherwise it gives Rejected. The theme
// is kept by reference and has to outlive the sheet.
HandEntrySetupSheet::HandEntrySetupSheet(int initialHanded, std::function<void(const HandEntrySetup::Setup&)> onStart,
                                         const Theme& theme, QWidget* parent)
    : QDialog(parent), mTheme(theme), mWs(WorkspaceContext::scaleOf(parent)),
      mEditor(
          initialHanded, [this] { done(mStarting ? Accepted : Rejected); }, std::move(onStart))
{
    setWindowTitle(u"New hand"_s);
    setAccessibleName(u"New hand"_s);
    setWindowModality(Qt::WindowModal);
    setAutoFillBackground(true);
    // The auto-filled background comes from the Window role, which holds a colour already resolved
    // for one appearance. It is therefore set now and again on each appearanceChanged.
    const auto tint = [this] {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Palette::windowBackground.resolve(mTheme.appearance()));
        setPalette(palette);
    };
    tint();
    connect(&theme, &Theme::appearanceChanged, this, tint);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(makeHeader());
    column->addWidget(new Divider(theme, this));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(scaledPixels(16, mWs), scaledPixels(12, mWs), scaledPixels(16, mWs),
                             scaledPixels(14, mWs));
    body->setSpacing(scaledPixels(8, mWs));
    body->addWidget(makeForm());
    body->addSpacing(scaledPixels(2, mWs));
    mFelt = new HandSetupFelt(theme, mWs, this);
    // The felt fills the body: 560 less the two side margins of 16 leaves 528, before scaling.
    mFelt->setFixedWidth(scaledPixels(sheetWidth - 32, mWs));
    body->addWidget(mFelt);
    body->addSpacing(scaledPixels(4, mWs));
    body->addWidget(makeButtonRow());
    column->addLayout(body);
    setFixedWidth(scaledPixels(sheetWidth, mWs));

    // Chips are wired once, while refresh() may give a chip another position later. The handlers
    // therefore ask the chip for its position when the event arrives and capture none here.
    for (HandSetupSeatChip* chip : mFelt->chips()) {
        connect(chip, &QAbstractButton::clicked, this, [this, chip] {
            const std::string position = chip->position();
            run([this, position] { mEditor.sit(position); });
        });
        // textEdited fires for typing but not for setText(), so a refresh that writes the seat's
        // text does not come back as input.
        connect(chip->field(), &QLineEdit::textEdited, this,
                [this, chip](const QString& text) { mEditor.setSeatText(chip->position(), text.toStdString()); });
        connect(chip->field(), &QLineEdit::returnPressed, this, [this] { run([this] { mEditor.commit(); }); });
    }
    for (MacTextField* field : {mAnte, mStack})
        connect(lineOf(field), &QLineEdit::returnPressed, this, [this] { run([this] { mEditor.commit(); }); });
    // The signal covers the whole application; focusMoved() picks out the sheet's own fields. The
    // connection is kept so that the destructor can cut it.
    mFocusConnection = connect(qApp, &QApplication::focusChanged, this, &HandEntrySetupSheet::focusMoved);

    mEditor.appear();
    refresh();
}

HandEntrySetupSheet::~HandEntrySetupSheet()
{
    // The fields go before the QObject part of the sheet does, and a focused one moves the focus
    // as it goes: nothing may commit into them then.
    disconnect(mFocusConnection);
}

QLabel* HandEntrySetupSheet::text(const QString& text, const TypeStyle& style, QFont::Weight weight,
                                  const NamedColor& color)
{
    QLabel* label = themedText(text, style, color, mTheme, this);
    label->setFont(style.font(mWs, weight));
    return label;
}

QWidget* HandEntrySetupSheet::makeHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(scaledPixels(16, mWs), scaledPixels(12, mWs), scaledPixels(16, mWs), scaledPixels(12, mWs));
    row->setSpacing(scaledPixels(8, mWs));
    QLabel* title = text(u"New hand"_s, TypeStyle::bodyStrong, QFont::Bold, Palette::textPrimary);
    title->setFixedHeight(scaledPixels(TypeStyle::bodyStrong.lineHeight, mWs));
    row->addWidget(title, 0, Qt::AlignVCenter);
    row->addWidget(
        text(u"manual entry \u00B7 Hold'em No Limit"_s, TypeStyle::caption, QFont::Normal, Palette::textSecondary), 0,
        Qt::AlignVCenter);
    row->addStretch(1);
    return header;
}

QWidget* HandEntrySetupSheet::makeForm()
{
    auto* form = new QWidget(this);
    auto* rows = new QVBoxLayout(form);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(scaledPixels(7, mWs));
    const int gap = scaledPixels(12, mWs);
    const int groupGap = scaledPixels(6, mWs);
    // Each label column is as wide as the wider of its two labels, Players over Stacks and Blinds
    // over You. The boxes after the first column thus start at the same edge in both rows.
    const int firstColumn =
        int(std::max(HandSetupStyle::labelWidth(u"Players"_s, mWs), HandSetupStyle::labelWidth(u"Stacks"_s, mWs)));
    const int secondColumn =
        int(std::max(HandSetupStyle::labelWidth(u"Blinds"_s, mWs), HandSetupStyle::labelWidth(u"You"_s, mWs)));
    const auto label = [&](const QString& title, int boxWidth) {
        QLabel* made = text(title, TypeStyle::row, QFont::Normal, Palette::textSecondary);
        made->setFixedWidth(boxWidth);
        return made;
    };
    const auto group = [&](QHBoxLayout* into) {
        auto* box = new QHBoxLayout;
        box->setSpacing(groupGap);
        into->addLayout(box);
        return box;
    };

    // Players, the stepper, Blinds, the blinds.
    auto* first = new QHBoxLayout;
    first->setSpacing(gap);
    first->addWidget(label(u"Players"_s, firstColumn));
    auto* stepper = new HandSetupFramedRow(mTheme, mWs, form);
    auto* stepperRow = new QHBoxLayout(stepper);
    stepperRow->setContentsMargins(0, 0, 0, 0);
    stepperRow->setSpacing(0);
    const auto stepButton = [&](const QString& glyph, const QString& name) {
        auto* button = new HandSetupStepButton(glyph, mTheme, stepper);
        button->setAccessibleName(name);
        button->setFixedSize(scaledPixels(24, mWs), scaledPixels(22, mWs));
        // Font and colour are functions that can be asked again later, so they capture only this:
        // the locals of makeForm() are gone by then.
        button->font = [this] { return TypeStyle::control.font(mWs); };
        button->color = [this] { return Palette::textPrimary.resolve(mTheme.appearance()); };
        stepper->addPart(button, [] { return std::optional(Palette::surfaceSunken); });
        return button;
    };
    mFewer = stepButton(u"\u2212"_s, u"Fewer players"_s);
    // Created empty; refresh() writes the table size. The fixed width below keeps the two step
    // buttons in place when the text changes.
    mSize = text({}, TypeStyle::row, QFont::Normal, Palette::textPrimary);
    mSize->setAlignment(Qt::AlignCenter);
    mSize->setFixedSize(scaledPixels(66, mWs), scaledPixels(22, mWs));
    stepper->addPart(mSize, [] { return std::nullopt; });
    mMore = stepButton(u"\uFF0B"_s, u"More players"_s);
    stepperRow->addWidget(mFewer);
    stepperRow->addWidget(mSize);
    stepperRow->addWidget(mMore);
    first->addWidget(stepper);
    connect(mFewer, &QAbstractButton::clicked, this, [this] { run([this] { mEditor.step(-1); }); });
    connect(mMore, &QAbstractButton::clicked, this, [this] { run([this] { mEditor.step(+1); }); });

    first->addWidget(label(u"Blinds"_s, secondColumn));
    QHBoxLayout* blinds = group(first);
    blinds->addWidget(text(u"0.5 / 1 bb"_s, TypeStyle::row, QFont::DemiBold, Palette::textPrimary));
    blinds->addWidget(text(u"ante"_s, TypeStyle::caption, QFont::Normal, Palette::textSecondary));
    mAnte = new MacTextField({[this] { return QString::fromStdString(mEditor.anteText()); },
                              [this](const QString& typed) { mEditor.setAnteText(typed.toStdString()); }},
                             amountSpec(u"Ante, in big blinds"_s), mTheme, form);
    mAnte->setFixedWidth(scaledPixels(54, mWs));
    blinds->addWidget(mAnte);
    blinds->addWidget(text(u"bb"_s, TypeStyle::caption, QFont::Normal, Palette::textSecondary));
    auto* paidBy = new HandSetupFramedRow(mTheme, mWs, form);
    paidBy->setAccessibleName(u"Ante paid by"_s);
    auto* paidByRow = new QHBoxLayout(paidBy);
    paidByRow->setContentsMargins(0, 0, 0, 0);
    paidByRow->setSpacing(0);
    const auto segment = [&](const QString& title, HHAnteFormat format, const QString& help) {
        auto* button = new HandSetupSegment(title, mTheme, paidBy);
        button->setAccessibleName(title);
        setPlainToolTip(*button, help);
        // Asked each time instead of stored, so weight, colour and fill follow the setup and
        // refresh() only has to request a repaint.
        const auto chosen = [this, format] { return mEditor.setup().anteFormat == format; };
        button->font = [this, chosen] {
            return TypeStyle::caption.font(mWs, chosen() ? QFont::DemiBold : QFont::Normal);
        };
        button->color = [this, chosen] {
            return (chosen() ? Palette::accent : Palette::textSecondary).resolve(mTheme.appearance());
        };
        // Measured in the heavier of the two weights, so that choosing a segment does not change
        // its width. At scale 1 a title 30.2 wide becomes 45: 30.2 plus 14 for the sides, rounded
        // up.
        const QFontMetricsF metrics(TypeStyle::caption.font(mWs, QFont::DemiBold));
        button->setFixedSize(int(std::ceil(metrics.horizontalAdvance(title) + 14 * mWs)),
                             int(std::ceil(TypeStyle::caption.lineHeightAt(mWs) + 7 * mWs)));
        paidBy->addPart(button,
                        [chosen] { return std::optional(chosen() ? Palette::accentSoft : Palette::surfaceSunken); });
        paidByRow->addWidget(button);
        connect(button, &QAbstractButton::clicked, this,
                [this, format] { run([this, format] { mEditor.setAnteFormat(format); }); });
        return button;
    };
    mBigBlind = segment(
        u"BB"_s, HHAnteFormat::bigBlind,
        u"The big blind posts one ante, before the blinds \u2014 it goes to the middle and is not part of its bet."_s);
    mPerPlayer = segment(u"per player"_s, HHAnteFormat::perPlayer, u"Every seat posts its own ante."_s);
    blinds->addWidget(paidBy);
    first->addStretch(1);
    // Joining the form's layout reparents the labels that text() made as children of the sheet.
    rows->addLayout(first);

    // Stacks, the stack group, You, Hero's seat.
    auto* second = new QHBoxLayout;
    second->setSpacing(gap);
    second->addWidget(label(u"Stacks"_s, firstColumn));
    QHBoxLayout* stacks = group(second);
    mStack = new MacTextField({[this] { return QString::fromStdString(mEditor.allText()); },
                               [this](const QString& typed) { mEditor.setAllText(typed.toStdString()); }},
                              amountSpec(u"Stacks, in big blinds"_s), mTheme, form);
    mStack->setFixedWidth(scaledPixels(68, mWs));
    stacks->addWidget(mStack);
    stacks->addWidget(text(u"bb"_s, TypeStyle::caption, QFont::Normal, Palette::textSecondary));
    stacks->addWidget(
        text(u"for everyone \u2014 edit any seat below"_s, TypeStyle::caption, QFont::Normal, Palette::textSecondary));
    second->addWidget(label(u"You"_s, secondColumn));
    QHBoxLayout* you = group(second);
    mHero = text({}, TypeStyle::row, QFont::DemiBold, Palette::accent);
    you->addWidget(mHero);
    you->addWidget(text(u"\u2014 click a seat"_s, TypeStyle::caption, QFont::Normal, Palette::textSecondary));
    second->addStretch(1);
    rows->addLayout(second);
    return form;
}

QWidget* HandEntrySetupSheet::makeButtonRow()
{
    auto* buttons = new QWidget(this);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(scaledPixels(8, mWs));
    row->addWidget(text(u"Villains are the other seats; range slots attach from the cast strip as usual."_s,
                        TypeStyle::caption, QFont::Normal, Palette::textSecondary));
    row->addStretch(1);
    // Calls the editor directly, not through run(), because the sheet is about to close and needs
    // no refresh. As the button's shortcut, Escape takes the same path as a click.
    mCancel = new PushButton(
        buttonSpec(u"Cancel"_s, QKeySequence(Qt::Key_Escape)), [this] { mEditor.cancel(); }, mTheme, buttons);
    mStart = new PushButton(
        buttonSpec(u"Start hand"_s, std::nullopt),
        [this] {
            // Has to be set before start(), since the closing callback reads it.
            mStarting = true;
            mEditor.start();
        },
        mTheme, buttons);
    row->addWidget(mCancel);
    row->addWidget(mStart);
    return buttons;
}

HandSetupSeatChip* HandEntrySetupSheet::chip(const std::string& position) const
{
    // refresh() assigns positions to the current seats only, so a chip left over from a larger
    // table can still carry an old one; hidden chips are passed over for that reason. isHidden()
    // also works before the sheet is shown, when isVisible() would be false for every chip.
    for (HandSetupSeatChip* chip : mFelt->chips())
        if (!chip->isHidden() && chip->position() == position)
            return chip;
    return nullptr;
}

bool HandEntrySetupSheet::isField(const QWidget* widget) const
{
    if (!widget)
        return false;
    if (widget == lineOf(mAnte) || widget == lineOf(mStack))
        return true;
    return std::ranges::any_of(mFelt->chips(),
                               [widget](const HandSetupSeatChip* chip) { return chip->field() == widget; });
}

// A refresh can move the focus itself, for instance when a focused chip is hidden, and must not
// start a commit halfway through its own rewrite. When the focus passes between two widgets that
// are not fields, nothing is read.
void HandEntrySetupSheet::focusMoved(QWidget* old, QWidget* now)
{
    // Every move into, between or out of the fields reads what was typed, once.
    if (mRefreshing || old == now || !(isField(old) || isField(now)))
        return;
    run([this] { mEditor.commit(); });
}

void HandEntrySetupSheet::run(const std::function<void()>& operation)
{
    // Operations that arrive during a refresh are dropped, not queued: they are echoes of the
    // controls being rewritten.
    if (mRefreshing)
        return;
    operation();
    refresh();
}

void HandEntrySetupSheet::refresh()
{
    // Stays raised until the last line. A return added in between would leave run() and
    // focusMoved() ignoring the user from then on.
    mRefreshing = true;
    const HandEntrySetup::Setup& setup = mEditor.setup();
    mSize->setText(QString::fromStdString(HandSetupEditor::sizeText(setup.handed)));
    mAnte->refresh();
    mStack->refresh();
    mBigBlind->setChecked(setup.anteFormat == HHAnteFormat::bigBlind);
    mPerPlayer->setChecked(setup.anteFormat == HHAnteFormat::perPlayer);
    // A segment's font, colour and fill come from functions, which announce no change, so the
    // segments and the frame that was given their fills are asked to repaint.
    mBigBlind->update();
    mPerPlayer->update();
    mBigBlind->parentWidget()->update();
    const std::string hero = mEditor.hero();
    mHero->setText(QString::fromStdString(hero));
    const auto seats = HandEntrySetup::seatOrder(setup.handed);
    int heroIndex = 0;
    // Chip i stands for seat i of the seat order, so the felt needs at least as many chips as the
    // largest table has seats.
    for (std::size_t i = 0; i < seats.size(); ++i) {
        const std::string& position = seats[i].second;
        if (position == hero)
            heroIndex = int(i);
        mFelt->chips()[i]->setSeat(position, position == hero, mEditor.hasException(position),
                                   QString::fromStdString(mEditor.seatText(position)));
    }
    mFelt->place(int(seats.size()), heroIndex);
    // Comes after the loop because the tab order looks up Hero through isHero(), which depends on
    // what setSeat() was just told.
    orderTabs();
    mRefreshing = false;
}

void HandEntrySetupSheet::orderTabs()
{
    // Visual order: the form row by row, the seats clockwise from Hero, then the buttons.
    std::vector<QWidget*> order{mFewer, mMore, lineOf(mAnte), mBigBlind, mPerPlayer, lineOf(mStack)};
    const int count = int(HandEntrySetup::seatOrder(mEditor.setup().handed).size());
    int hero = 0;
    for (int i = 0; i < count; ++i)
        if (mFelt->chips()[std::size_t(i)]->isHero())
            hero = i;
    // Starts at Hero and wraps round. With six seats and Hero on chip 4, the slots 0 to 5 give
    // chips 4, 5, 0, 1, 2, 3.
    for (int slot = 0; slot < count; ++slot) {
        HandSetupSeatChip* chip = mFelt->chips()[std::size_t((hero + slot) % count)];
        order.push_back(chip);
        order.push_back(chip->field());
    }
    order.push_back(mCancel);
    order.push_back(mStart);
    // Each call places one widget right after the one before it, so the pairs have to be linked
    // from front to back.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

} // namespace corvane
