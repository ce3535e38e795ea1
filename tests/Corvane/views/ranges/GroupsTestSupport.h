#pragma once

#include "Corvane/app/UndoManager.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/ranges/GroupCardView.h"
#include "Corvane/views/ranges/GroupsBlockView.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/views/ranges/RangeViewTestSupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTest>

#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace corvane::groupstest {

// The Groups block of a spot's selected seat in a window of its own, laid out at a width.
class GroupsFixture : public rangeviewtest::SpotSeatViewTest {
protected:
    void SetUp() override
    {
        SpotSeatViewTest::SetUp();
        view = new GroupsBlockView(
            model(), *session, [this] { return deck; }, theme, window.get());
        window->resize(width + 40, 900);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Focus moves only inside the active window.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        layOut();
    }

    // Groups "Group 1" ... over one pair each (AA, KK, ...), with no undo steps left behind.
    std::vector<Uuid> addGroups(int count)
    {
        std::vector<Uuid> ids;
        for (int i = 0; i < count; ++i)
            ids.push_back(model().createGroup({i * 13 + i}).id);
        undo().removeAll();
        model().setLastCoalesceKey(std::nullopt);
        layOut();
        return ids;
    }

    std::vector<Uuid> order() const
    {
        std::vector<Uuid> ids;
        for (const RangeGroup& group : session->activeModel().groups())
            ids.push_back(group.id);
        return ids;
    }

    const RangeGroup& group(const Uuid& id) const
    {
        for (const RangeGroup& candidate : session->activeModel().groups())
            if (candidate.id == id)
                return candidate;
        throw std::logic_error("no such group");
    }

    GroupCardView& card(const Uuid& id)
    {
        GroupCardView* found = view->card(id);
        if (!found)
            throw std::logic_error("no card");
        return *found;
    }

    // The block at the fixture's width and its height for it, laid out at once.
    void layOut()
    {
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::processEvents();
            const int w = int(width * context->scale());
            view->setGeometry(0, 0, w, view->heightForWidth(w));
            QCoreApplication::processEvents();
        }
    }

    void setWidth(int points)
    {
        width = points;
        window->resize(int((width + 40) * context->scale()), int(900 * context->scale()));
        layOut();
    }

    // A point of a widget in the coordinates of another.
    static QPoint pointIn(QWidget* target, QWidget* of, QPoint at)
    {
        return target->mapFromGlobal(of->mapToGlobal(at));
    }

    // Renders the window's block into the build's render folder.
    void render(const QString& name)
    {
        const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        layOut();
        QImage image(QSize(view->width() + 32, view->height() + 32), QImage::Format_ARGB32_Premultiplied);
        image.fill(Palette::surface.resolve(theme.appearance()));
        view->render(&image, QPoint(16, 16));
        const QString path = folder.filePath(name + QStringLiteral(".png"));
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    }

    CardColorMode deck = CardColorMode::twoColor;
    GroupsBlockView* view = nullptr;
    int width = 380;
};

} // namespace corvane::groupstest
