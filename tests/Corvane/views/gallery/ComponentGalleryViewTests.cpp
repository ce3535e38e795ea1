/*
 * Exercises the component gallery: column arithmetic, the switch that lets it stay open, catalogue
 * contents, theme colours, stages made on demand, and rendering to image files. The view receives
 * a factory that builds the stage for a state and a function that returns the process environment.
 * Most layout tests pass plain boxes and count the factory's calls, so they can tell when a stage
 * is made; the fit and rendering tests pass the real stages. Stages appear as their cells come
 * into view, so a test that needs them all has to scroll through the page first.
 */
#include "Corvane/app/AppSettings.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/views/gallery/ComponentGalleryView.h"
#include "Corvane/views/gallery/GalleryStages.h"
#include "tests/Corvane/support/GalleryTestSupport.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QProcessEnvironment>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace componentgalleryviewtests {

// The texts of a widget's labels, in the order they were made.
QStringList galleryLabelTexts(const QWidget& widget)
{
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        texts.append(label->text());
    return texts;
}

TEST(ComponentGallery, ColumnsFollowTheEntryAndTheWidth)
{
    struct Width {
        const char* name;
        double width;
    };
    // Names are matched exactly, including case: "Block" gets 340, while "block" falls back to the
    // default of 160.
    for (const Width& w : {Width{"Block", 340}, Width{"Banner", 360}, Width{"Coach mark", 332},
                           Width{"AnalysisRow", 240}, Width{"EquityResult", 240}, Width{"SegmentedControl", 200},
                           Width{"Confirmation", 200}, Width{"Slider", 200}, Width{"block", 160}, Width{"", 160}}) {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(galleryColumnWidth(QString::fromLatin1(w.name)), w.width);
    }
    struct Fit {
        double width;
        int columns;
    };
    // Columns of 160 stand 16 apart, so two need 160 + 16 + 160 = 336 and three need 512. One
    // pixel less than 336 drops to one column, and a width too small even for that still gives
    // one.
    for (const Fit& f : {Fit{335, 1}, Fit{336, 2}, Fit{159, 1}, Fit{0, 1}, Fit{512, 3}}) {
        SCOPED_TRACE(f.width);
        EXPECT_EQ(GalleryGridLayout::columns(f.width, 160), f.columns);
    }
}

class ComponentGalleryViewTest : public GuiTest {
protected:
    void TearDown() override
    {
        // The view uses the theme and calls back into this fixture, so it goes before the base
        // class takes down its part.
        view.reset();
        GuiTest::TearDown();
    }

    // A view whose every stage is a fixed box, counted as it is made.
    void make(int width = 760)
    {
        view = std::make_unique<ComponentGalleryView>(
            theme,
            [this](const QString&, const QString&, QWidget* parent) {
                // Counts calls of the factory, which is how the tests notice that a stage was made
                // or kept.
                ++made;
                auto* stage = new QWidget(parent);
                // The fixed size keeps cell heights independent of the real components.
                stage->setFixedSize(120, 60);
                return stage;
            },
            [this]() -> const QProcessEnvironment& { return developerRun; });
        view->resize(width, 860);
    }

    preferencestest::PreferencesFile preferences;
    // The order of these members matters: the file opens the preferences, the settings are built
    // on them, and destruction runs the other way round.
    std::unique_ptr<Preferences> defaults = preferences.open();
    AppSettings settings{*defaults, AppSettings::AppearanceSetter{}};
    Theme theme{ThemeMode::light};
    // A run with the gallery switched on.
    QProcessEnvironment developerRun = [] {
        // The view's environment function returns a reference to this object. Being declared
        // before the view, it is destroyed after it.
        QProcessEnvironment environment;
        environment.insert(u"CORVANE_GALLERY"_s, u"1"_s);
        return environment;
    }();
    std::unique_ptr<ComponentGalleryView> view;
    int made = 0;
};

TEST_F(ComponentGalleryViewTest, ShowingItClosesTheWindowEachTimeUnlessTheSwitchIsExactlyOne)
{
    struct Case {
        const char* name;
        std::optional<QString> value;
        bool stays;
    };
    // The value has to be exactly "1"; surrounding blanks are not trimmed and "true" does not
    // count.
    const Case cases[] = {{"absent", std::nullopt, false},   {"empty", u""_s, false},
                          {"true", u"true"_s, false},        {"trailing blank", u"1 "_s, false},
                          {"leading blank", u" 1"_s, false}, {"one", u"1"_s, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment;
        if (c.value)
            environment.insert(u"CORVANE_GALLERY"_s, *c.value);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(
            new ComponentGalleryView(theme, {}, [&]() -> const QProcessEnvironment& { return environment; }));
        // Shown twice, because the check has to run at each showing and not just the first.
        for (int showing = 0; showing < 2; ++showing) {
            SCOPED_TRACE(showing);
            window.show();
            // Still open inside the event that showed it.
            EXPECT_TRUE(window.isVisible());
            // The closing is put off until events are processed, so the window is still visible
            // right after show and gone after this call.
            QCoreApplication::processEvents();
            EXPECT_EQ(window.isVisible(), c.stays);
            // In the case that stays open the window would otherwise still be visible, and the
            // second show would not be a new showing.
            window.hide();
        }
    }
}

TEST_F(ComponentGalleryViewTest, GroupsAndCardsFollowTheCatalogue)
{
    make();
    const QStringList texts = galleryLabelTexts(*view->widget());
    for (const ComponentCatalogue::Group group : ComponentCatalogue::allGroups)
        EXPECT_TRUE(texts.contains(ComponentCatalogue::rawValue(group)));
    const QList<ComponentGallerySection*> sections = view->sections();
    // Indexed by the group's enumerator value, so a further group needs another slot here and a
    // count of its own below.
    int counts[3] = {0, 0, 0};
    for (const ComponentGallerySection* section : sections)
        ++counts[int(section->entry().group)];
    EXPECT_EQ(counts[0], 6);
    EXPECT_EQ(counts[1], 8);
    EXPECT_EQ(counts[2], 5);
    const QMargins page = view->widget()->layout()->contentsMargins();
    EXPECT_EQ(page, QMargins(24, 24, 24, 24));
    for (const ComponentGallerySection* section : sections) {
        SCOPED_TRACE(section->entry().name.toStdString());
        EXPECT_EQ(section->layout()->contentsMargins(), QMargins(16, 16, 16, 16));
        // One cell for each state. An entry that isn't built has no cells, so this also requires
        // that every entry listed with states is built.
        EXPECT_EQ(section->cells().size(), section->entry().states.size());
    }
}

TEST_F(ComponentGalleryViewTest, NamesAndCaptionsTakeTheirColoursInLightAndDark)
{
    make();
    const ComponentGallerySection* section = view->sections().front();
    // Finds the label by its text and reads its colour afresh at each call. If no label matches,
    // the invalid colour returned fails the comparison.
    const auto nameColor = [&] {
        for (const QLabel* label : section->findChildren<QLabel*>())
            if (label->text() == section->entry().name)
                return label->palette().color(QPalette::WindowText);
        return QColor();
    };
    EXPECT_EQ(nameColor(), QColor(0x1B2128));
    theme.setMode(ThemeMode::dark);
    // Lets any updates queued by the change of mode run before the colour is read again.
    QCoreApplication::processEvents();
    EXPECT_EQ(nameColor(), QColor(0xE7EAEE));
}

TEST_F(ComponentGalleryViewTest, AnUnbuiltEntryNamesItsStatesAndHasNoGrid)
{
    // Built directly, without a view. The final false marks the entry as not built, so its states
    // are listed in a line of text and the empty factory isn't needed.
    ComponentGallerySection section({u"Widget"_s, ComponentCatalogue::Group::pieces, {u"a"_s, u"b"_s}, false}, theme,
                                    {});
    EXPECT_EQ(galleryLabelTexts(section), (QStringList{u"Widget"_s, u"Not built yet."_s, u"Its states: a · b"_s}));
    EXPECT_FALSE(section.grid());
    EXPECT_TRUE(section.cells().isEmpty());
}

TEST_F(ComponentGalleryViewTest, CellsSitInColumnsAndMakeTheirStagesOnlyOnceInView)
{
    make(760);
    view->show();
    // Stages are made once the view has been laid out and its events have run, so the test gives
    // the event loop some time.
    QTest::qWait(50);
    int cells = 0;
    for (const ComponentGallerySection* section : view->sections())
        cells += int(section->cells().size());
    const int before = made;
    EXPECT_GT(before, 0);
    // Fewer stages than cells shows that those out of view are still waiting.
    EXPECT_LT(before, cells);
    // Cells of one row share its top and stand 16 apart.
    const ComponentGallerySection* first = view->sections().front();
    ASSERT_GE(first->cells().size(), 2);
    const QRect a = first->cells()[0]->geometry();
    const QRect b = first->cells()[1]->geometry();
    EXPECT_EQ(a.top(), b.top());
    // QRect's right edge is the last pixel inside, hence the extra 1: a cell over 0 to 159 and the
    // next from 176 give 176 - 159 - 1 = 16. The tolerance allows for columns rounded to whole
    // pixels.
    EXPECT_NEAR(b.left() - a.right() - 1, 16, 1);
    EXPECT_EQ(first->grid()->geometry().width() >= 336 ? 2 : 1,
              std::min(2, GalleryGridLayout::columns(first->grid()->geometry().width(), 160)));
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    QTest::qWait(50);
    EXPECT_GT(made, before);
    const int scrolled = made;
    view->verticalScrollBar()->setValue(0);
    QTest::qWait(50);
    // Kept: nothing made again.
    EXPECT_EQ(made, scrolled);
}

TEST_F(ComponentGalleryViewTest, StagesThatShrinkBringTheCellsBelowIntoViewAndTheirStagesAreMade)
{
    // The push buttons' stages are taller than the view; everything else is small.
    std::vector<QPointer<QWidget>> tall;
    view = std::make_unique<ComponentGalleryView>(
        theme,
        [this, &tall](const QString& entry, const QString&, QWidget* parent) {
            ++made;
            auto* stage = new QWidget(parent);
            // The view is 860 high, so a stage of 2000 fills it from top to bottom when it is
            // scrolled to 1000.
            stage->setFixedSize(120, entry == u"PushButton"_s ? 2000 : 10);
            if (entry == u"PushButton"_s)
                tall.emplace_back(stage);
            return stage;
        },
        [this]() -> const QProcessEnvironment& { return developerRun; });
    view->resize(760, 860);
    view->show();
    QTest::qWait(50);
    // Scrolled into the middle of the tall row, which shows nothing new.
    view->verticalScrollBar()->setValue(1000);
    QTest::qWait(50);
    // Taken after the scroll has settled, so a later increase can come from the shrinking alone.
    const int before = made;
    ASSERT_GT(before, 0);
    // As a block folds: the stages on show get short, and nobody scrolls.
    for (const QPointer<QWidget>& stage : tall)
        stage->setFixedHeight(10);
    // Polls for up to two seconds, because the new layout and the stages that follow from it need
    // the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return made > before; }, 2000));
    // The position has to stay where it was, which shows that cells moved into view and not that
    // the view moved to them.
    EXPECT_EQ(view->verticalScrollBar()->value(), 1000);
}

TEST_F(ComponentGalleryViewTest, AtItsOpeningWidthNoStageIsCutByItsCellOrItsCard)
{
    view = std::make_unique<ComponentGalleryView>(
        theme,
        [this](const QString& entry, const QString& state, QWidget* parent) {
            return galleryStage(entry, state, theme, settings, parent);
        },
        [this]() -> const QProcessEnvironment& { return developerRun; });
    view->resize(760, 860);
    view->show();
    // Without the scroll, cells below the fold would have no stage to measure.
    gallerytest::scrollThroughGallery(*view);
    // The total over all entries and states; it has to be updated whenever the catalogue gains or
    // loses a state.
    ASSERT_EQ(view->stagesMade(), 86);
    for (const ComponentGallerySection* section : view->sections())
        for (const QWidget* cell : section->cells()) {
            // A cell's direct children are its caption label and its stage, so the stage is the
            // child that isn't a QLabel. A stage that was itself a label would not be found and
            // would stop the test below.
            const QWidget* stage = nullptr;
            for (const QWidget* child : cell->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!qobject_cast<const QLabel*>(child))
                    stage = child;
            ASSERT_TRUE(stage);
            SCOPED_TRACE((section->entry().name + u" / "_s + cell->findChild<QLabel*>()->text()).toStdString());
            EXPECT_TRUE(cell->rect().contains(stage->geometry()));
            // The cell's position is mapped into the card's coordinates first, since contains
            // compares rectangles in one coordinate system.
            EXPECT_TRUE(section->rect().contains(QRect(cell->mapTo(section, QPoint(0, 0)), cell->size())));
            if (stage->hasHeightForWidth()) {
                // A stage that wraps gets taller as it narrows, so its height is held against the
                // need at its actual width.
                EXPECT_GE(stage->height(), stage->heightForWidth(stage->width()));
            }
            EXPECT_GE(stage->width(), stage->minimumSizeHint().width());
        }
}

TEST_F(ComponentGalleryViewTest, RendersLightAndDarkAtTwoWidths)
{
    // The folder comes from a macro set at build time, and mkpath creates it along with any
    // missing parents. The test checks that images are saved and leaves their look to the reader.
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        theme.setMode(mode);
        for (const int width : {760, 360}) {
            view.reset();
            view = std::make_unique<ComponentGalleryView>(
                theme,
                [this](const QString& entry, const QString& state, QWidget* parent) {
                    return galleryStage(entry, state, theme, settings, parent);
                },
                [this]() -> const QProcessEnvironment& { return developerRun; });
            view->resize(width, 860);
            view->show();
            QTest::qWait(30);
            QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds uninitialised pixels, so it is cleared before painting.
            image.fill(Qt::transparent);
            view->render(&image);
            EXPECT_TRUE(image.save(folder.filePath(u"gallery-%1-%2.png"_s.arg(QString::fromLatin1(name)).arg(width))));
            // The whole page once every cell has been scrolled past.
            gallerytest::scrollThroughGallery(*view);
            // The whole page, in pieces short enough to look at.
            QWidget* page = view->widget();
            constexpr int pieceHeight = 1100;
            // A page 2500 high gives pieces of 1100, 1100 and 300; the last is cut to what
            // remains.
            for (int top = 0, piece = 1; top < page->height(); top += pieceHeight, ++piece) {
                QImage part(page->width(), std::min(pieceHeight, page->height() - top),
                            QImage::Format_ARGB32_Premultiplied);
                part.fill(Qt::transparent);
                // The region picks the strip starting at top, and painting it at the origin puts
                // that strip at the top of the image.
                page->render(&part, QPoint(), QRegion(0, top, page->width(), part.height()));
                EXPECT_TRUE(part.save(folder.filePath(
                    u"gallery-%1-%2-page-%3.png"_s.arg(QString::fromLatin1(name)).arg(width).arg(piece))));
            }
        }
    }
}

} // namespace componentgalleryviewtests
