// Renders the catalogue's controls in each of their states, in light and dark at two
// workspace scales, to PNG files under the build folder for a developer to look at. Nothing
// here compares pixels.

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/ComponentCatalogue.h"
#include "Corvane/components/design/MacControlLabel.h"
#include "Corvane/components/design/MacSlider.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/components/design/TypeStyle.h"
#include "CorvaneCore/cards/Suit.h"
#include "tests/Corvane/components/design/ControlTestSupport.h"
#include "tests/Corvane/support/AccessibilityAudit.h"
#include "tests/Corvane/support/TextClipping.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QStringList>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <deque>
#include <set>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

// The size counts UTF-8 bytes, not characters. Passing it along means the symbol need not end in a
// null.
QString suitText(Suit suit)
{
    return QString::fromUtf8(symbol(suit).data(), qsizetype(symbol(suit).size()));
}

// Builds one sample per catalogue state; the values the samples bind to live here.
class Samples {
public:
    // Keeps a reference to the theme, and the widgets it makes are bound to values stored in it.
    // The theme must therefore outlive the Samples, and the Samples must outlive the widgets.
    Samples(const Theme& theme, double scale) : mTheme(theme), mScale(scale) {}

    // Picks the builder by the catalogue's entry name. An unknown name gives null, which
    // buildControlSheet reports and leaves out. A state that no branch of a builder mentions falls
    // through to that builder's plain look, so a new catalogue state needs a branch of its own.
    // The widget comes back without a parent and gets one from the layout it is added to.
    QWidget* make(const QString& entry, const QString& state)
    {
        if (entry == u"PushButton"_s)
            return button(state);
        if (entry == u"PopUpButton"_s)
            return popUp(state);
        if (entry == u"SegmentedControl"_s)
            return segmented(state);
        if (entry == u"TextField"_s)
            return field(state);
        if (entry == u"Slider"_s)
            return slider(state);
        if (entry == u"Toggle"_s)
            return toggle(state);
        if (entry == u"Note"_s)
            return note(state);
        return nullptr;
    }

    // Looks the catalogue does not list but a developer wants to see.
    std::vector<std::pair<QString, QWidget*>> extras()
    {
        PushButton::Spec on{u"Hero only"_s, MacControlSize::regular, false, true, true, std::nullopt, std::nullopt,
                            std::nullopt};
        // Copied from the first spec, so the two samples differ only in size.
        PushButton::Spec smallOn = on;
        smallOn.size = MacControlSize::small;
        MacToggle::Options captioned{u"Round to whole hands"_s,
                                     MacToggle::Kind::checkbox,
                                     MacControlSize::regular,
                                     u"The top percentage counts whole hand classes only."_s,
                                     true,
                                     true,
                                     std::nullopt,
                                     std::nullopt};
        // Bound to true but disabled, this shows a switch that is on and cannot be changed.
        // toggle() draws its disabled state as a checkbox, so that look appears only here.
        MacToggle::Options offSwitch{u"Colour by equity"_s,
                                     MacToggle::Kind::switch_,
                                     MacControlSize::regular,
                                     std::nullopt,
                                     true,
                                     false,
                                     std::nullopt,
                                     std::nullopt};
        std::vector<SegmentedControl::Segment<int>> two{{0, u"Flop"_s, std::nullopt}, {1, u"Turn"_s, std::nullopt}};
        std::vector<SegmentedControl::Segment<int>> suits;
        // Each segment carries the suit's raw value, and the bound 0 is matched against those
        // values, not against positions.
        for (const Suit suit : allSuits)
            suits.push_back({int(rawValue(suit)), suitText(suit), std::nullopt});
        // The bound 1 selects "Turn" in the street control. The last Note gets a real callback,
        // where note() passes an empty one.
        return {
            {u"on"_s, new PushButton(on, {}, mTheme)},
            {u"small, on"_s, new PushButton(smallOn, {}, mTheme)},
            {u"with a caption"_s, new MacToggle(bind(mFlags, true), captioned, mTheme)},
            {u"switch, disabled"_s, new MacToggle(bind(mFlags, true), offSwitch, mTheme)},
            {u"room 3"_s,
             new SegmentedControl(two, bind(mInts, 1),
                                  {u"Street"_s, MacControlSize::regular, 3, true, std::nullopt, std::nullopt}, mTheme)},
            {u"suits"_s,
             new SegmentedControl(suits, bind(mInts, 0),
                                  {u"Suit"_s, MacControlSize::regular, 0, true, std::nullopt, std::nullopt}, mTheme)},
            {u"closable"_s,
             new Note(
                 {u"Drafts are kept until you close them."_s, true}, std::nullopt, [] {}, u"Dismiss"_s, mTheme)},
        };
    }

    // The field that shows the focused state, once the sheet is up.
    QWidget* focused = nullptr;

private:
    // Stores the value and binds to the stored element. A deque keeps references to its elements
    // valid when more are pushed at the end; in a vector, a later sample could move the values and
    // leave earlier bindings dangling.
    template<typename T>
    static Binding<T> bind(std::deque<T>& store, T value)
    {
        store.push_back(value);
        return Binding<T>::of(store.back());
    }

    // Starts from a regular, enabled button that is off and changes one aspect for each named
    // state. The callback is empty, as nobody presses the samples.
    QWidget* button(const QString& state)
    {
        PushButton::Spec spec{u"Deal flop"_s, MacControlSize::regular, false, true, false, std::nullopt, std::nullopt,
                              std::nullopt};
        if (state == u"default"_s) {
            spec.title = u"Save"_s;
            spec.isDefault = true;
        } else if (state == u"disabled"_s) {
            spec.isEnabled = false;
        } else if (state == u"small"_s) {
            spec.size = MacControlSize::small;
        }
        return new PushButton(spec, {}, mTheme);
    }

    QWidget* popUp(const QString& state)
    {
        PopUpButton::Options options{u"Sort"_s, MacControlSize::regular, true, true, std::nullopt, std::nullopt};
        // Returned before the choices are made, because a menu of commands has no value to bind.
        if (state == u"a menu of commands"_s)
            return new PopUpButton([](QMenu& menu) { menu.addAction(u"Rename"_s); }, options, mTheme);
        std::vector<PopUpButton::Choice<int>> choices{
            {0, u"Newest first"_s, std::nullopt}, {1, u"Name"_s, std::nullopt}, {2, u"Pot size"_s, std::nullopt}};
        int chosen = 0;
        // Here the third member of a choice is a colour. The middle player is chosen, so the
        // button shows "Villain 2" with its colour.
        if (state == u"with a player's color"_s) {
            options.name = u"Villain"_s;
            choices = {{0, u"Villain 1"_s, Palette::villain1},
                       {1, u"Villain 2"_s, Palette::villain2},
                       {2, u"Villain 3"_s, Palette::villain3}};
            chosen = 1;
        }
        options.isEnabled = state != u"disabled"_s;
        return new PopUpButton(choices, bind(mInts, chosen), options, mTheme);
    }

    QWidget* segmented(const QString& state)
    {
        SegmentedControl::Options options{u"View"_s,   MacControlSize::regular, 0, state != u"disabled"_s, std::nullopt,
                                          std::nullopt};
        std::vector<SegmentedControl::Segment<int>> segments{
            {0, u"Text"_s, std::nullopt}, {1, u"Table"_s, std::nullopt}, {2, u"Line"_s, std::nullopt}};
        // Both functions capture the same stored set by reference, so the predicate sees at once
        // what the toggle function changed. The set lives in mSets because the control outlasts
        // this call. It starts with Text and Line on.
        if (state == u"several at once"_s) {
            mSets.push_back({0, 2});
            std::set<int>& on = mSets.back();
            return new SegmentedControl(
                segments, std::function<bool(const int&)>([&on](const int& v) { return on.count(v) > 0; }),
                std::function<void(const int&)>([&on](const int& v) {
                    if (!on.erase(v))
                        on.insert(v);
                }),
                options, mTheme);
        }
        // Any other state has the single choice "Table"; the disabled one differs only through its
        // options.
        return new SegmentedControl(segments, bind(mInts, 1), options, mTheme);
    }

    // Starts from the shared spot name spec and varies kind, text and error by state. A state
    // without a branch keeps the text empty. The fixed width follows the scale: 170 at 1, and 255
    // at 1.5.
    QWidget* field(const QString& state)
    {
        MacTextField::Spec spec = spotNameSpec();
        QString text;
        if (state == u"filled"_s || state == u"focused"_s || state == u"disabled"_s) {
            text = u"BTN vs BB, 3-bet pot"_s;
        } else if (state == u"error"_s) {
            // The message comes from the field's own name check, so the sheet shows the wording a
            // user would get. The text has to be set first, as the check reads it.
            text = u"Untitled"_s;
            spec.error = MacTextField::nameProblem(text);
        } else if (state == u"range text"_s) {
            spec.kind = MacTextField::Kind::rangeText;
            text = u"QQ+,AKs,ATs+,88,55:0.25"_s;
        } else if (state == u"amount"_s) {
            spec.kind = MacTextField::Kind::amount;
            text = MacTextField::numberText(12.5);
        }
        spec.isEnabled = state != u"disabled"_s;
        auto* made = new MacTextField(bind(mTexts, text), spec, mTheme);
        // A view's layout would widen the field with the workspace scale; the sheet does it here.
        made->setFixedWidth(qRound(170 * mScale));
        // Focus cannot be given yet, as the field is not in a shown window. The render test sets
        // it later through this pointer.
        if (state == u"focused"_s)
            focused = made;
        return made;
    }

    QWidget* slider(const QString& state)
    {
        double value = 35;
        if (state == u"at its lowest"_s)
            value = 0;
        else if (state == u"at its highest"_s)
            value = 100;
        // The label is built from the same value the slider is bound to, so text and knob agree in
        // each state.
        MacSlider::Options options{{0, 100},     u"Top"_s,
                                   true,         MacTextField::numberText(value) + u"%"_s,
                                   u"100%"_s,    MacControlSize::regular,
                                   120,          state != u"disabled"_s,
                                   std::nullopt, std::nullopt};
        return new MacSlider(bind(mDoubles, value), options, {}, mTheme);
    }

    QWidget* toggle(const QString& state)
    {
        // The start of the state's name tells a switch from a checkbox; "disabled" on its own
        // therefore gives a checkbox.
        const bool isSwitch = state.startsWith(u"switch"_s);
        MacToggle::Options options{isSwitch ? u"Colour by equity"_s : u"Show dead cards"_s,
                                   isSwitch ? MacToggle::Kind::switch_ : MacToggle::Kind::checkbox,
                                   MacControlSize::regular,
                                   std::nullopt,
                                   true,
                                   state != u"disabled"_s,
                                   std::nullopt,
                                   std::nullopt};
        // The space in " on" matters: it keeps a name that merely ends in those letters from
        // counting as on. The disabled sample is drawn on as well.
        return new MacToggle(bind(mFlags, state.endsWith(u" on"_s) || state == u"disabled"_s), options, mTheme);
    }

    QWidget* note(const QString& state)
    {
        if (state == u"an empty state"_s)
            return new Note({u"No spots yet. Save a spot to see it here."_s, false}, std::nullopt, {}, u"Dismiss"_s,
                            mTheme);
        // The comparison includes the circled letter itself, so the catalogue's state name has to
        // match it exactly.
        const bool info = state == u"with \u24D8"_s;
        return new Note({u"Equity is averaged over every turn card that is left."_s, info}, std::nullopt, {},
                        u"Dismiss"_s, mTheme);
    }

    const Theme& mTheme;
    double mScale;
    // One store for each type of value. They only ever grow, so a binding stays valid for as long
    // as the Samples object does.
    std::deque<int> mInts;
    // A deque holds real bool objects that a binding can refer to, which the packed
    // std::vector<bool> does not.
    std::deque<bool> mFlags;
    std::deque<double> mDoubles;
    std::deque<QString> mTexts;
    std::deque<std::set<int>> mSets;
};

class ControlSheet : public GuiTest {};

// Puts the entry's name in column 0 and its samples from column 1 on, each in a cell with its
// state written beneath. Widgets are made without a parent; the layouts hand them to the sheet,
// which deletes them.
void addRow(QGridLayout& grid, int row, const QString& name, const std::vector<std::pair<QString, QWidget*>>& samples,
            const Theme& theme)
{
    grid.addWidget(new MacControlLabel(name, std::nullopt, theme), row, 0, Qt::AlignTop);
    int column = 1;
    for (const auto& [state, sample] : samples) {
        auto* cell = new QWidget;
        auto* stack = new QVBoxLayout(cell);
        stack->setContentsMargins(4, 4, 4, 4);
        stack->setSpacing(4);
        // Left alignment keeps the sample at its own width; without it the layout would stretch it
        // to the width of the cell.
        stack->addWidget(sample, 0, Qt::AlignLeft);
        stack->addWidget(new MacControlLabel(state, std::nullopt, theme), 0, Qt::AlignLeft);
        // Takes up the spare height, so that sample and label stay together at the top.
        stack->addStretch();
        grid.addWidget(cell, row, column++, Qt::AlignTop | Qt::AlignLeft);
    }
}

// The catalogue's controls and the Note, the entries in the sheet's order.
std::vector<ComponentCatalogue::Entry> sheetEntries()
{
    std::vector<ComponentCatalogue::Entry> entries =
        ComponentCatalogue::entries(ComponentCatalogue::Group::macControls);
    // The Note is picked by name from the whole catalogue and added last, after the controls.
    for (const ComponentCatalogue::Entry& entry : ComponentCatalogue::all())
        if (entry.name == u"Note"_s)
            entries.push_back(entry);
    return entries;
}

// Lays out a row per entry on the sheet, each state of it a sample, and a row of extras.
void buildControlSheet(QWidget& sheet, Samples& samples, const Theme& theme)
{
    auto* grid = new QGridLayout(&sheet);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(14);
    int row = 0;
    for (const ComponentCatalogue::Entry& entry : sheetEntries()) {
        std::vector<std::pair<QString, QWidget*>> made;
        for (const QString& state : entry.states) {
            QWidget* sample = samples.make(entry.name, state);
            // Not fatal, so a single run lists every state that has no sample. The null is then
            // skipped, and the rest of the row is still drawn.
            EXPECT_TRUE(sample) << entry.name.toStdString() << " " << state.toStdString();
            if (sample)
                made.emplace_back(state, sample);
        }
        addRow(*grid, row++, entry.name, made, theme);
    }
    addRow(*grid, row++, u"Also"_s, samples.extras(), theme);
    // columnCount() is one past the last column in use. The empty column there takes the spare
    // width and keeps the samples packed to the left.
    grid->setColumnStretch(grid->columnCount(), 1);
}

} // namespace

TEST_F(ControlSheet, RendersEveryStateInLightAndDarkAtTwoScales)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    // Creates the folder itself along with any missing parents. Without it the saves at the end
    // would fail, so the test stops here.
    ASSERT_TRUE(folder.mkpath(u"."_s));
    const std::vector<ComponentCatalogue::Entry> entries = sheetEntries();

    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        for (const double scale : {1.0, 1.5}) {
            SCOPED_TRACE(scale);
            // The order of these declarations matters. Locals are destroyed in reverse, so the
            // sheet goes first with its widgets, then the samples that hold their values, then the
            // theme.
            Theme theme(mode);
            Samples samples(theme, scale);
            WindowBackdrop sheet(theme);
            (new WorkspaceContext(&sheet))->setScale(scale);
            buildControlSheet(sheet, samples, theme);
            // Every label of the sheet, and the suits, draw with glyphs of the installed fonts.
            QStringList texts{u"Also"_s};
            for (const ComponentCatalogue::Entry& entry : entries)
                texts << entry.name << entry.states;
            for (const Suit suit : allSuits)
                texts << suitText(suit);
            // The check returns the characters that no font could draw, so an empty string means
            // the text is complete, and a failure names what is missing.
            for (const QString& text : texts)
                EXPECT_EQ(TypeStyle::undrawnCharacters(TypeStyle::control.font(scale), text), QString())
                    << text.toStdString();

            // At least 1200 wide, and wider if the content asks for it; the height is the one the
            // layout wants.
            sheet.resize(sheet.sizeHint().expandedTo(QSize(1200, 0)));
            // A fatal failure inside a helper only leaves the helper, so this macro is what ends
            // the test when the sheet does not come up.
            ASSERT_NO_FATAL_FAILURE(showActive(sheet));
            // Null if the catalogue no longer lists a "focused" state for the text field.
            ASSERT_TRUE(samples.focused);
            // Given as the Tab key would give it, and only now, because a widget holds keyboard
            // focus only in an active window.
            samples.focused->setFocus(Qt::TabFocusReason);
            // Lets the focus change and the repaints it causes finish before the picture is taken.
            QApplication::processEvents();

            // Gives names such as "controls-dark-ws1.5.png", one for each theme and scale, so the
            // four pictures do not overwrite each other.
            const QString file = folder.filePath(u"controls-%1-ws%2.png"_s.arg(
                mode == ThemeMode::dark ? u"dark"_s : u"light"_s, QString::number(scale)));
            // At twice the pixels, as on a high-density screen.
            QImage image(sheet.size() * 2, QImage::Format_ARGB32_Premultiplied);
            // Set before rendering, so that the sheet is drawn at double size. Without it the
            // drawing would fill only the top left quarter of the image.
            image.setDevicePixelRatio(2);
            sheet.render(&image);
            EXPECT_TRUE(image.save(file));
        }
    }
}

TEST_F(ControlSheet, EveryControlReadsWithANameAndItsRole)
{
    Theme theme(ThemeMode::light);
    Samples samples(theme, 1);
    WindowBackdrop sheet(theme);
    // Owned by the sheet and left at its initial scale of 1.
    new WorkspaceContext(&sheet);
    buildControlSheet(sheet, samples, theme);
    sheet.resize(sheet.sizeHint());
    ASSERT_NO_FATAL_FAILURE(showActive(sheet));
    // Compared with an empty list and not just counted, so that a failure prints each problem. The
    // extras are on the sheet too and are held to the same rule.
    EXPECT_EQ(accessibilitytest::accessibilityProblems(sheet), std::vector<std::string>());
}

// The check the scaled renders run finds a title, a button and a wrapped label given too little
// room, and passes them given their own.
TEST_F(ControlSheet, TheClippingCheckFindsTextGivenTooLittleRoom)
{
    Theme theme(ThemeMode::light);
    WindowBackdrop sheet(theme);
    new WorkspaceContext(&sheet);
    // Placed directly on the sheet with no layout, so each one keeps the size the loop gives it.
    const std::vector<QWidget*> texts{
        new MacControlLabel(u"Round to whole hands"_s, u"The top percentage counts whole hand classes only."_s, theme,
                            &sheet),
        new PushButton({u"Deal flop"_s, MacControlSize::regular, false, true, false, {}, {}, {}}, {}, theme, &sheet),
        new QLabel(u"Equity is averaged over every turn card"_s, &sheet),
    };
    // Each widget is tried at its own size hint, where nothing may be reported, and then 24 pixels
    // narrower, where something must be. It stays narrow for the check of the whole sheet below.
    for (QWidget* text : texts) {
        text->resize(text->sizeHint());
        EXPECT_EQ(cliptest::clippingOf(*text), std::string()) << text->metaObject()->className();
        text->resize(text->sizeHint() - QSize(24, 0));
        EXPECT_NE(cliptest::clippingOf(*text), std::string()) << text->metaObject()->className();
    }
    sheet.resize(600, 400);
    ASSERT_NO_FATAL_FAILURE(showActive(sheet));
    // Resizing the sheet did not widen its children, so all three are still too narrow and the
    // walk has to report each of them once.
    EXPECT_EQ(cliptest::clippedTexts(sheet).size(), texts.size());
}

using ControlSheetScaledChild = ControlSheet;

// At the screen scale a parent process sets (tests/Corvane/views/main): the sheet as the screen
// gets it, in light and dark, with no text cut.
TEST_F(ControlSheetScaledChild, DISABLED_RendersAtTheScreenScale)
{
    // GoogleTest passes over names that start with DISABLED_ unless told to run them, so this runs
    // only when asked for. The workspace scale stays at 1, which leaves the screen's scale as the
    // only enlargement.
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        Theme theme(mode);
        Samples samples(theme, 1);
        WindowBackdrop sheet(theme);
        new WorkspaceContext(&sheet);
        buildControlSheet(sheet, samples, theme);
        sheet.resize(sheet.sizeHint().expandedTo(QSize(1200, 0)));
        ASSERT_NO_FATAL_FAILURE(showActive(sheet));
        const double ratio = sheet.devicePixelRatioF();
        // At a ratio of 1 the test would show nothing about scaling, so it stops when the screen
        // scale was not set.
        ASSERT_GT(ratio, 1);
        EXPECT_EQ(cliptest::clippedTexts(sheet), std::vector<std::string>());
        // grab() draws at the screen's pixel ratio, so the picture is larger than the sheet's
        // logical size: 1200 by 900 at 1.5 gives 1800 by 1350.
        const QPixmap shot = sheet.grab();
        EXPECT_EQ(shot.size(), sheet.size() * ratio);
        // The ratio goes into the name, as in "controls-scale1.5-dark.png", so runs at different
        // screen scales keep separate pictures.
        EXPECT_TRUE(shot.save(QStringLiteral(CORVANE_RENDER_DIR) +
                              u"/controls-scale%1-%2.png"_s.arg(QString::number(ratio),
                                                                mode == ThemeMode::dark ? u"dark"_s : u"light"_s)));
    }
}
