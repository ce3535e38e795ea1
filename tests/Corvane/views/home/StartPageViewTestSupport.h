/*
 * Puts a StartPage into a real, active window so that tests can work it with keys and tooltips.
 * shownWith builds the page from what the base fixture holds, waits until its window is exposed
 * and active, and keeps a pointer to it. rowRect and toolTipAt work through that pointer, so a
 * page has to be shown before either is called. The root widget is the page's parent, and
 * resetting it takes the page along.
 */
#pragma once

#include "Corvane/app/CommandBus.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/home/HomeBlocksListModel.h"
#include "Corvane/views/home/StartPage.h"
#include "tests/Corvane/home/StartPageTestSupport.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QImage>
#include <QListView>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <utility>

namespace corvane::startpageviewtest {

// The page in a window of its own whose workspace scale the test sets.
class StartPageTest : public startpagetest::StartPageFixture {
protected:
    void SetUp() override
    {
        StartPageFixture::SetUp();
        root = std::make_unique<QWidget>();
        context = new WorkspaceContext(root.get());
        auto* layout = new QVBoxLayout(root.get());
        layout->setContentsMargins(0, 0, 0, 0);
        root->resize(1440, 820);
    }
    void TearDown() override
    {
        // The page was built on the base fixture's store, library and defaults, so it goes before
        // that fixture is torn down.
        root.reset();
        StartPageFixture::TearDown();
    }

    StartPage& shown() { return shownWith(callbacks()); }

    // The page, handing its owner's requests to the callbacks given.
    StartPage& shownWith(HomeCallbacks owner)
    {
        page = new StartPage({*store, library.get(), *defaults, windows, bus, dropExecutor, theme, std::move(owner),
                              requests, &tour, rigs},
                             root.get());
        root->layout()->addWidget(page);
        root->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(root.get()));
        // Keyboard focus goes only to the active window.
        root->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(root.get()));
        settle();
        return *page;
    }

    void resize(int width, double scale)
    {
        // Scale and width change together before settling, so callers measure the page with both
        // applied. The height stays 820.
        context->setScale(scale);
        root->resize(width, 820);
        settle();
    }

    std::optional<QRect> rowRect(const HomeBlocksListModel::Identity& identity) const
    {
        // An identity without a row gives nullopt; otherwise the rectangle is in the viewport's
        // coordinates.
        const auto row = page->blockModel().row(identity);
        if (!row)
            return std::nullopt;
        return page->blockView()->visualRect(page->blockModel().index(*row));
    }

    // The tooltip the column shows at a point of its viewport; the tip is hidden again.
    QString toolTipAt(const QPoint& at)
    {
        QHelpEvent help(QEvent::ToolTip, at, page->blockView()->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(page->blockView()->viewport(), &help);
        // sendEvent returns only after the event was handled, so the text can be read here, and it
        // must be read before hideText.
        const QString text = QToolTip::text();
        QToolTip::hideText();
        return text;
    }

    static QImage renderOf(QWidget& widget)
    {
        QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
        widget.render(&image);
        return image;
    }

    Theme theme{ThemeMode::light};
    CommandBus bus;
    std::unique_ptr<QWidget> root;
    WorkspaceContext* context = nullptr;
    StartPage* page = nullptr;
};

} // namespace corvane::startpageviewtest
