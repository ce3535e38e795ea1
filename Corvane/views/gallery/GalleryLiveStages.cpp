/*
 * Builds the gallery's working stages: controls that can be clicked and typed into, showing sample
 * data. galleryLiveStage picks the stage class by entry name, and that class's constructor picks
 * the sample by state name. Both are compared as text, and a state that no branch names gets the
 * constructor's fallback form. Controls read and write the stage's own members through bindings or
 * lambdas that hold this, so a change made in a control lands in its stage and lasts as long as
 * the stage does.
 */
#include "Corvane/views/gallery/GalleryLiveStages.h"

#include "Corvane/app/AppSettings.h"
#include "Corvane/app/Confirmation.h"
#include "Corvane/app/NumberFormat.h"
#include "Corvane/components/design/Block.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/MacSlider.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/ThemedText.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/poker/AnalysisRow.h"
#include "Corvane/components/poker/PlayingCard.h"
#include "Corvane/home/HomeFolderActions.h"
#include "Corvane/home/HomeSearch.h"
#include "Corvane/platform/QStringText.h"
#include "Corvane/spots/SpotLines.h"
#include "Corvane/views/analysis/FiltersBlockView.h"
#include "Corvane/views/analysis/FlowLayouts.h"
#include "Corvane/views/analysis/NotesBlockView.h"
#include "Corvane/views/onboarding/CoachMarkOverlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// A stage's one control at the leading edge of an edgeless box.
QHBoxLayout* stageRow(QWidget* stage)
{
    // Giving the stage to the constructor installs the layout on it, and a widget takes one
    // layout, so this is called once per stage. Callers add their control with left and top
    // alignment, which keeps it at its own size when the stage is larger.
    auto* row = new QHBoxLayout(stage);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}

// The body of a Block stage whose state sets no content of its own.
const QString groupsNote =
    u"A group plays some hands at their own frequency, or only in some suits. To make one, Shift-click hands on the "
    u"grid, then right-click → Group Range."_s;

// The note is made without a parent, so whoever receives it has to give it one.
QWidget* sampleNote(const QString& text, const Theme& theme)
{
    return new Note(Note::Spec{text, false}, std::nullopt, {}, u"Dismiss"_s, theme);
}

// The values go in by position, so a change to the order of the Spec's fields has to be repeated
// here. The four parameters are what differs between the samples; the rest is the same for each
// row.
AnalysisRow::Spec sampleRow(QString name, double share, double combos, int level)
{
    return {std::move(name),
            share,
            combos,
            AnalysisRowHue(AnalysisRowHue::Tier::made1),
            level,
            StatFilterMode::none,
            AnalysisRow::Fold::none,
            false,
            true,
            std::nullopt};
}

} // namespace

// Each branch builds one button and the last line places it, so a new state needs just a branch
// that sets mButton. Two forms choose a value bound to a member, and two fill a menu of commands.
GalleryPopUpButton::GalleryPopUpButton(const QString& state, const Theme& theme, QWidget* parent) : QWidget(parent)
{
    using Size = MacControlSize;
    // Commands that do nothing; an empty title is a divider.
    const auto commands = [](QMenu& menu, const QStringList& titles) {
        // The four titles of the commands state give two actions, a divider and a third action. No
        // action is connected to anything, so choosing one just closes the menu.
        for (const QString& title : titles) {
            if (title.isEmpty())
                menu.addSeparator();
            else
                menu.addAction(title);
        }
    };
    if (state == u"with a player's color"_s) {
        mButton = new PopUpButton(
            std::vector<PopUpButton::Choice<int>>{{1, u"Villain 1 · BB"_s, Palette::villain1},
                                                  {2, u"Villain 2 · CO"_s, Palette::villain2},
                                                  {3, u"Villain 3 · BTN"_s, Palette::villain3}},
            Binding<int>::of(mVillain),
            {u"Villain"_s, Size::small, false, true, std::nullopt, u"The villain Equity is against"_s}, theme, this);
    } else if (state == u"a menu of commands"_s) {
        // The menu is filled through a callback that can run after this constructor has returned,
        // so it holds its own copy of commands instead of a reference to the local.
        mButton = new PopUpButton(
            [commands](QMenu& menu) {
                commands(menu, {u"Open…"_s, u"Save Range…"_s, QString(), u"Copy Range as Text"_s});
            },
            {u"Ranges"_s, Size::regular, false, true, std::nullopt, u"Saved ranges, presets, save, manage"_s}, theme,
            this);
    } else if (state == u"disabled"_s) {
        // The button is switched off by the false in fourth place, and the text after it gives the
        // reason.
        mButton = new PopUpButton([commands](QMenu& menu) { commands(menu, {u"Inbox"_s}); },
                                  {u"Move to"_s, Size::small, false, false, u"Select a spot first"_s, std::nullopt},
                                  theme, this);
    } else {
        mButton =
            new PopUpButton(std::vector<PopUpButton::Choice<QString>>{{u"main"_s, u"Main Section"_s, std::nullopt},
                                                                      {u"own"_s, u"Own Section"_s, std::nullopt},
                                                                      {u"hide"_s, u"Hidden"_s, std::nullopt}},
                            Binding<QString>::of(mPlacement),
                            {u"Placement"_s, Size::regular, false, true, std::nullopt, std::nullopt}, theme, this);
    }
    stageRow(this)->addWidget(mButton, 0, Qt::AlignLeft | Qt::AlignTop);
}

GallerySegmentedControl::GallerySegmentedControl(const QString& state, const Theme& theme, QWidget* parent)
    : QWidget(parent)
{
    using Segment = SegmentedControl::Segment<int>;
    using Size = MacControlSize;
    if (state == u"several at once"_s) {
        // Several segments can be on together, so one bound value does not fit. The control gets a
        // question, whether a street is on, and an action for a click, and both work on mStreets.
        mControl = new SegmentedControl(
            std::vector<Segment>{{0, u"Pre"_s, std::nullopt},
                                 {1, u"Flop"_s, std::nullopt},
                                 {2, u"Turn"_s, std::nullopt},
                                 {3, u"River"_s, std::nullopt}},
            std::function<bool(const int&)>([this](const int& street) { return mStreets.contains(street); }),
            std::function<void(const int&)>([this](const int& street) { mStreets = toggled(mStreets, street); }),
            {u"Streets"_s, Size::regular, 0, true, std::nullopt, u"At least one street stays on"_s}, theme, this);
    } else if (state == u"disabled"_s) {
        // Fixed on the hand: nothing is ever written.
        mControl = new SegmentedControl(
            std::vector<Segment>{{0, u"Hand"_s, std::nullopt}, {1, u"Range"_s, std::nullopt}},
            Binding<int>{[] { return 0; }, [](const int&) {}},
            {u"Hero"_s, Size::small, 0, false, u"Stop the run to switch sides"_s, std::nullopt}, theme, this);
    } else {
        mControl = new SegmentedControl(
            std::vector<Segment>{{0, u"Range"_s, std::nullopt}, {1, u"Strength"_s, std::nullopt}},
            Binding<int>::of(mView), {u"View"_s, Size::small, 3, true, std::nullopt, u"What the grid's cells show"_s},
            theme, this);
    }
    stageRow(this)->addWidget(mControl, 0, Qt::AlignLeft | Qt::AlignTop);
}

// Works on its own copy and returns the new set. From {1, 2}, toggling 2 gives {1}; toggling 1
// after that leaves {1}, because the last street may not go; toggling 3 then gives {1, 3}.
std::set<int> GallerySegmentedControl::toggled(std::set<int> streets, int street)
{
    if (streets.contains(street)) {
        if (streets.size() >= 2)
            streets.erase(street);
    } else {
        streets.insert(street);
    }
    return streets;
}

// The state settles two things, the text in mText and the field's spec, and the field is then
// built once from both. The text has to be set before that, as the field is bound to mText.
GalleryTextField::GalleryTextField(const QString& state, const Theme& theme, QWidget* parent)
    : QWidget(parent), mState(state)
{
    using Kind = MacTextField::Kind;
    using Size = MacControlSize;
    // The prompt belongs to this first spec. The error, range, amount and disabled states replace
    // the spec as a whole, so they carry no prompt; the empty and focused states keep it and clear
    // the text so that it can show.
    MacTextField::Spec spec{.label = u"Spot name"_s, .prompt = u"Name"_s};
    mText = u"BTN open vs BB"_s;
    if (state == u"empty"_s || state == u"focused"_s) {
        mText.clear();
    } else if (state == u"error"_s) {
        mText = u"BTN open"_s;
        // The message comes from the field's own name check, run on the sample text, so its
        // wording is not repeated here.
        spec = {.label = u"Spot name"_s, .error = MacTextField::nameProblem(mText)};
    } else if (state == u"range text"_s) {
        mText = u"QQ+,AKs,Q4s:0.5"_s;
        spec = {.label = u"Range"_s, .kind = Kind::rangeText, .size = Size::small};
    } else if (state == u"amount"_s) {
        // Formatted by the field's own function, so the sample reads as the field itself would
        // write the number.
        mText = MacTextField::numberText(12500);
        spec = {.label = u"Stack, in big blinds"_s, .kind = Kind::amount, .size = Size::small};
    } else if (state == u"disabled"_s) {
        mText = u"QQ+,AKs"_s;
        spec = {.label = u"Range"_s,
                .kind = Kind::rangeText,
                .size = Size::small,
                .isEnabled = false,
                .whyDisabled = u"Composed range: edit it through the groups"_s};
    }
    auto* field = new MacTextField(Binding<QString>::of(mText), spec, theme, this);
    // The same width in each state, and within the 160 that galleryColumnWidth gives this entry.
    field->setFixedWidth(150);
    mField = field;
    stageRow(this)->addWidget(field, 0, Qt::AlignLeft | Qt::AlignTop);
}

void GalleryTextField::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimized window is restored. It
    // is passed over so that focus is not pulled away from where the user left it.
    if (mState == u"focused"_s && !event->spontaneous())
        mField->editor()->setFocus(Qt::OtherFocusReason);
}

// Starts at 0 or 100 for the two end states and at 25 for any other, the disabled one included.
// options() reads mState and mPercent, so both are set before the body calls it.
GallerySlider::GallerySlider(const QString& state, const Theme& theme, QWidget* parent)
    : QWidget(parent), mState(state), mPercent(state == u"at its lowest"_s    ? 0
                                               : state == u"at its highest"_s ? 100
                                                                              : 25)
{
    // The setter goes through this because the slider does not exist yet while its binding is
    // being built. It stores the value first and then sends new options, since options() makes the
    // value text from mPercent.
    mSlider = new MacSlider({[this] { return mPercent; },
                             [this](const double& percent) {
                                 mPercent = percent;
                                 mSlider->setOptions(options());
                             }},
                            options(), {}, theme, this);
    stageRow(this)->addWidget(mSlider, 0, Qt::AlignLeft | Qt::AlignTop);
}

// The value text follows the value; the widest one keeps the column still while dragging.
MacSlider::Options GallerySlider::options() const
{
    // mPercent runs from 0 to 100 while share takes a fraction, so 100 is passed as 1, the same
    // argument that gives the widest text.
    return {.bounds = {0, 100},
            .name = u"Top"_s,
            .showsName = true,
            .valueText = NumberFormat::share(mPercent / 100).toQString(),
            .widestValue = NumberFormat::share(1).toQString(),
            .size = MacControlSize::small,
            .trackWidth = 90,
            .isEnabled = mState != u"disabled"_s,
            .whyDisabled = u"Needs a range to rank"_s,
            .help = u"Select the strongest X% of hands"_s};
}

// The space in " on" makes it match a whole last word: "checkbox on" starts on, while a state name
// that merely ends in those two letters does not.
GalleryToggle::GalleryToggle(const QString& state, const Theme& theme, QWidget* parent)
    : QWidget(parent), mOn(state.endsWith(u" on"))
{
    using Kind = MacToggle::Kind;
    using Size = MacControlSize;
    // Filled in by position, like the two that may replace it. In sixth place the disabled state
    // has false where the others have true, with the reason after it.
    MacToggle::Options options{u"Show auto tags"_s, Kind::switch_, Size::regular, std::nullopt, true, true,
                               std::nullopt,        std::nullopt};
    if (state == u"checkbox off"_s || state == u"checkbox on"_s)
        options = {u"showed"_s, Kind::checkbox, Size::small, std::nullopt, true, true, std::nullopt, std::nullopt};
    else if (state == u"disabled"_s)
        options = {u"Paired board breakdown"_s, Kind::switch_, Size::regular, std::nullopt, true, false,
                   u"Needs Board plays"_s,      std::nullopt};
    stageRow(this)->addWidget(new MacToggle(Binding<bool>::of(mOn), options, theme, this), 0,
                              Qt::AlignLeft | Qt::AlignTop);
}

// The locals start as the plain form and each state overwrites what differs, so a single call
// builds the block for them all. The folded and the tool icon states start closed, the others
// open; after that mFolded follows the user.
GalleryBlock::GalleryBlock(const QString& state, const Theme& theme, QWidget* parent)
    : QWidget(parent), mFolded(state == u"folded"_s || state == u"with a tool icon"_s)
{
    QString title = u"Range Adjustments"_s;
    QString summary = u"no groups yet"_s;
    std::optional<Block::Tag> tag;
    Block::Builder tool;
    // Builders may run after this constructor is done. They keep the theme's address, which stays
    // good for as long as the theme itself does.
    Block::Builder content = [t = &theme] { return sampleNote(groupsNote, *t); };
    const auto onePair = [t = &theme] {
        return new AnalysisRow(sampleRow(u"One Pair"_s, 41.1, 166.5, 0), {}, {}, std::nullopt, *t);
    };
    if (state == u"folded"_s) {
        title = u"Filters"_s;
        summary = u"2 active · 96 combos hit"_s;
        content = [t = &theme] {
            return sampleNote(u"No filters. Click a row in Analysis to keep its hands, click again to drop them."_s,
                              *t);
        };
    } else if (state == u"with a tag"_s || state == u"with a tool icon"_s) {
        title = u"Analysis"_s;
        summary = u"405.5 combos · 44.3% made hands"_s;
        tag = Block::Tag{u"Hero"_s, CastChipPlayer::hero};
        content = onePair;
        // This state is the tag state plus a tool, and starts folded. In the other states the
        // builder stays empty and the block gets no tool.
        if (state == u"with a tool icon"_s)
            tool = [t = &theme] {
                return new BlockTool(
                    Symbol::gearshape, u"Analysis Display"_s,
                    [](QMenu& menu) {
                        menu.addAction(u"Percentage Bars"_s);
                        menu.addAction(u"Board Plays"_s);
                    },
                    *t);
            };
    } else if (state == u"Filters' Hit line and pills"_s) {
        title = u"Filters"_s;
        summary = filtersSummary();
        // Summary and body come from two separate functions with sample figures of their own, so a
        // change to one has to be matched in the other.
        content = [this, t = &theme] { return filtersBody(*t); };
    } else if (state == u"Notes' well"_s) {
        title = u"Notes"_s;
        // The same expression is used by the setter in notesWell, so the summary follows one rule
        // before and after the first edit. The note is turned into a std::string because
        // firstNotesLine works on that type.
        summary = toQString(firstNotesLine(mNote.toStdString()));
        content = [this, t = &theme] { return notesWell(*t); };
    }
    mBlock = new Block(
        title, summary, tag, Binding<bool>::of(mFolded), [] {}, std::nullopt, std::move(tool), std::move(content),
        theme, this);
    // Equal to the column width that galleryColumnWidth gives "Block"; a wider block would widen
    // the column once the stage is made.
    mBlock->setFixedWidth(340);
    stageRow(this)->addWidget(mBlock, 0, Qt::AlignLeft | Qt::AlignTop);
}

QString GalleryBlock::filtersSummary()
{
    // The 2 counts the two modes set in filtersBody, and 175.5 is the number of combos in its hit
    // line.
    return NumberFormat::grouped(2).toQString() + u" active · "_s + countNoun(u"combo", 175.5) + u" hit"_s;
}

// The hit line over the pills, as the Filters block lays them out, with nothing to clear.
QWidget* GalleryBlock::filtersBody(const Theme& theme) const
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The sample figures belong together: 175.5 / 405.5 is 0.4328, shown as 43.3 percent. Changing
    // one of the three means working out the others again.
    const HitLine hit(NumberFormat::percent(43.3).toQString(),
                      NumberFormat::number(175.5).toQString() + u" / "_s + countNoun(u"combo", 405.5));
    column->addWidget(new FiltersHitLine(
        hit, [] {}, theme, body));
    column->addSpacing(int(FiltersBlockView::pillsGap));
    auto* pills = new QWidget(body);
    auto* flow = new FlowLayoutLite(pills);
    flow->setGap(FiltersBlockView::pillSpacing);
    const FilterModel::Modes modes{{"hcTiersAK", StatFilterMode::delete_}, {"onePair", StatFilterMode::keep}};
    // orderedKeys sets the order of the pills, whatever the order of the entries above. at throws
    // for a key that modes does not hold, so the keys have to come from the same modes.
    for (const std::string& key : FiltersBlockView::orderedKeys(modes))
        flow->addWidget(new FilterPillView(FilterPill::make(key, modes.at(key)), theme, pills));
    column->addWidget(pills);
    return body;
}

// The notes well on the stage's own text; every edit sets the block's summary.
QWidget* GalleryBlock::notesWell(const Theme& theme)
{
    // mBlock is looked up at the time of an edit, not when the binding is made. mNote is stored
    // first because the new summary is worked out from it.
    const Binding<QString> note{[this] { return mNote; },
                                [this](const QString& text) {
                                    mNote = text;
                                    mBlock->setSummary(toQString(firstNotesLine(mNote.toStdString())));
                                }};
    return new NotesBlockView(note, theme);
}

// Shows the wording in the stage itself and puts the same confirmation in an alert that the button
// opens, so both come from one object.
GalleryConfirmation::GalleryConfirmation(const QString& state, const Theme& theme, QWidget* parent) : QWidget(parent)
{
    using Role = Confirmation::Answer::Role;
    Confirmation confirmation = HomeSearch::deleteSpotPrompt(u"BTN Open"_s);
    // The question is put together from the subject text, and the message gets a folder with a
    // random id, used for nothing but this text. The name and the count of 3 are given to both and
    // have to agree.
    if (state == u"with its count"_s)
        confirmation = {u"Delete "_s +
                            Confirmation::subjectText(Confirmation::NameAndCount{u"Sunday"_s, 3, u"spot"_s}) + u"?"_s,
                        HomeFolderActions::deleteMessage({Uuid::random(), u"Sunday"_s, 3}),
                        {{u"Delete Folder & Spots"_s, Role::destructive}, {u"Cancel"_s, Role::cancel}}};
    // The width galleryColumnWidth gives this entry. With it fixed, the question wraps and the
    // stage grows in height instead.
    setFixedWidth(200);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel* question = themedText(confirmation.question, TypeStyle::bodyStrong, Palette::textPrimary, theme, this);
    question->setWordWrap(true);
    column->addWidget(question);
    if (confirmation.message)
        column->addWidget(
            new Note(Note::Spec{*confirmation.message, false}, std::nullopt, {}, u"Dismiss"_s, theme, this));
    // Every answer closes the alert; the alert clears the flag itself.
    mAlert = new ConfirmationAlert(this, Binding<bool>::of(mAsking), [](const Confirmation::Answer&) {});
    mAlert->setConfirmation(confirmation);
    auto* ask = new PushButton(
        {u"Ask…"_s, MacControlSize::small, false, true, false, std::nullopt, u"Show the dialog the system draws"_s,
         std::nullopt},
        [this] {
            // The flag is set before refresh, because it is what the alert is bound to and refresh
            // is the call that makes the alert look again.
            mAsking = true;
            mAlert->refresh();
        },
        theme, this);
    column->addWidget(ask, 0, Qt::AlignLeft);
}

// The target, centred in the width under 8 points, and the coach mark laid over the whole area.
class GalleryCoachMark::Area final : public QWidget {
public:
    Area(GalleryCoachMark& stage, QWidget* parent) : QWidget(parent), mStage(stage) {}

    // The target's frame in the area, where the coach mark points.
    QRectF targetFrame() const { return QRectF(mStage.mTarget->geometry()); }

    // The hint kept within the target's own limits. The Top Pair row has a fixed width of 240, so
    // both limits are 240 and the hint's width does not matter; the cards' holder has a fixed size
    // and gives exactly that.
    QSize targetSize() const
    {
        const QWidget* target = mStage.mTarget;
        return target->sizeHint().expandedTo(target->minimumSize()).boundedTo(target->maximumSize());
    }

    QSize sizeHint() const override
    {
        const QSize target = targetSize();
        // Room for the coach mark is reserved while it shows and given back afterwards. That is
        // why setShowing has to change mShowing before it asks for a new layout.
        const double below = mStage.mShowing ? shownRoom : padding;
        return {target.width(), int(std::ceil(padding + target.height() + below))};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

    void place()
    {
        QWidget* target = mStage.mTarget;
        const QSize size = targetSize();
        // In an area 332 wide, a target of 240 starts at (332 - 240) / 2 = 46. The target moves
        // before the mark is told, since targetFrame reads the target's geometry.
        target->setGeometry((width() - size.width()) / 2, int(padding), size.width(), size.height());
        if (mStage.mMark)
            mStage.mMark->setFrames(targetFrame(), std::nullopt);
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    GalleryCoachMark& mStage;
};

// The step is picked by index, 2 for the do-it state and 1 for any other, so sampleSteps has to
// hold at least three steps in the order this expects.
GalleryCoachMark::GalleryCoachMark(const QString& state, const Theme& theme, const AppSettings& settings,
                                   QWidget* parent)
    : QWidget(parent), mTheme(theme), mStep(OnboardingTour::sampleSteps()[state == u"do-it step"_s ? 2 : 1])
{
    setFixedWidth(332);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* show = new PushButton(
        {u"Show Coach Mark"_s, MacControlSize::small, false, true, false, std::nullopt, std::nullopt, std::nullopt},
        [this] { setShowing(true); }, theme, this);
    column->addWidget(show, 0, Qt::AlignLeft);
    // The area reaches mTarget through the stage, and mTarget is set by one of the two branches
    // below. The area therefore joins the layout last, when its size can be asked for.
    mArea = new Area(*this, this);
    // The target follows from the step and not from the state's name, so the mark points at the
    // kind of thing its text is about.
    if (mStep.target == OnboardingTour::Target::topPair) {
        auto* row = new AnalysisRow(
            sampleRow(u"Top Pair"_s, 28.1, 120, 1), [this] { setShowing(false); }, {}, std::nullopt, theme, mArea);
        row->setFixedWidth(240);
        mTarget = row;
    } else {
        // Three cards 4 apart; their shadows reach into each other's room.
        mTarget = new QWidget(mArea);
        PlayingCard::Options options;
        options.size = PlayingCard::Size::standard;
        options.lifted = true;
        int x = 0;
        QSize card;
        for (const char* code : {"As", "7d", "2c"}) {
            // The result is used without a check, so each code in the list has to be one that
            // Card::from accepts.
            options.face = PlayingCard::Face::of(*Card::from(code));
            auto* shown = new PlayingCard(options, 1, theme, settings, mTarget);
            card = shown->sizeHint();
            shown->setGeometry(x, 0, card.width(), card.height());
            // The step uses the card's face width, while each widget has the size of its hint, so
            // neighbours may overlap.
            x += int(std::lround(options.size.width)) + 4;
        }
        // Takes back the last step and adds a full card. With a face of 40 and a hint of 52, x
        // ends at 132, the last card starts at 132 - 40 - 4 = 88, and the holder is 88 + 52 = 140
        // wide.
        mTarget->setFixedSize(x - int(std::lround(options.size.width)) - 4 + card.width(), card.height());
    }
    column->addWidget(mArea);
}

// Read afresh each time the mark is made, so it starts from where the target is at that moment;
// later moves reach it through Area::place.
CoachMark::Spec GalleryCoachMark::markSpec()
{
    const auto hide = [this] { setShowing(false); };
    CoachMark::Spec spec{
        .target = mArea->targetFrame(),
        .viewport = std::nullopt,
        .preferredSide = std::nullopt,
        .ring = FocusRing::standard(),
        .count = CoachMarkOverlay::count(mStep),
        .title = mStep.title,
        .message = mStep.message,
        .advance = CoachMark::Advance::instruction(mStep.advance.text),
        .dismissLabel = u"Skip Tour"_s,
        .onSkip = hide,
    };
    // A step that the user finishes with a button gets one that hides the mark, in place of the
    // instruction text set above. Skipping hides it in both cases.
    if (mStep.advance.kind == OnboardingTour::Step::Advance::Kind::button)
        spec.advance = CoachMark::Advance::button(mStep.advance.text, hide);
    return spec;
}

void GalleryCoachMark::setShowing(bool showing)
{
    // Without this check, a second press of the button while the mark shows would lay another mark
    // over the first.
    if (showing == mShowing)
        return;
    mShowing = showing;
    if (mShowing) {
        // Made while the stage is on screen, so it has to be shown explicitly, unlike the children
        // made in the constructor, which appear with the stage.
        mMark = new CoachMark(markSpec(), mTheme, mArea);
        mMark->show();
    } else if (mMark) {
        // Hidden from inside one of its own buttons: it goes on the next turn.
        mMark->hide();
        mMark->deleteLater();
    }
    // The area's hint has changed with mShowing. The request passes up through the stage's layout
    // to the gallery cell, which gives the stage its new height.
    mArea->updateGeometry();
    // Called directly as well, because resizeEvent runs place just when the area's size really
    // changes, and a new mark needs its frame in any case.
    mArea->place();
}

// The names must match the catalogue's to the letter, and galleryColumnWidth uses some of them
// too, so a renamed entry has to change in both places. The state is not checked here.
QWidget* galleryLiveStage(const QString& entryName, const QString& state, const Theme& theme,
                          const AppSettings& settings, QWidget* parent)
{
    if (entryName == u"PopUpButton"_s)
        return new GalleryPopUpButton(state, theme, parent);
    if (entryName == u"SegmentedControl"_s)
        return new GallerySegmentedControl(state, theme, parent);
    if (entryName == u"TextField"_s)
        return new GalleryTextField(state, theme, parent);
    if (entryName == u"Slider"_s)
        return new GallerySlider(state, theme, parent);
    if (entryName == u"Toggle"_s)
        return new GalleryToggle(state, theme, parent);
    if (entryName == u"Block"_s)
        return new GalleryBlock(state, theme, parent);
    if (entryName == u"Confirmation"_s)
        return new GalleryConfirmation(state, theme, parent);
    // The one stage that needs the settings, which it hands to its playing cards.
    if (entryName == u"Coach mark"_s)
        return new GalleryCoachMark(state, theme, settings, parent);
    // Null stands for an entry with no live stage, the answer a GalleryStageMaker may give; a cell
    // that gets it keeps just its caption.
    return nullptr;
}

} // namespace corvane
