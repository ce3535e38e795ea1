#pragma once

#include "Corvane/components/design/ControlConventions.h"
#include "CorvaneCore/base/Uuid.h"

#include <QWidget>

#include <vector>

class QLabel;

namespace corvane {

class HomeSpotCard;
class StartPageController;
class Theme;

// The Recent spots and Drafts block of Home's column: each list that holds spots under its
// title, as a grid of spot cards in the page's card columns, filled row by row from the
// leading edge. The cards are widgets: Recent spots holds at most six, and drafts are few.
class HomeCardGrid final : public QWidget {
    Q_OBJECT

public:
    // Points at scale 1.
    static constexpr double stackSpacing = 8;
    static constexpr double draftsTop = 18;
    static constexpr double titleBottom = 4;
    static constexpr double cardSpacing = 8;

    HomeCardGrid(StartPageController& page, const Theme& theme, QWidget* parent = nullptr);

    // Builds the cards again from the page's content of now.
    void refresh();

    QLabel* recentsTitle() const { return mRecentsTitle; }
    QLabel* draftsTitle() const { return mDraftsTitle; }
    const std::vector<HomeSpotCard*>& recentCards() const { return mRecents; }
    const std::vector<HomeSpotCard*>& draftCards() const { return mDrafts; }
    // Where a card's surface stands, without the room its shadow keeps.
    QRect cardGeometry(const HomeSpotCard& card) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyle();
    // Lays the titles and cards out at a width; the height they take.
    int place(int width, bool apply) const;

    StartPageController& mPage;
    const Theme& mTheme;
    ControlEnvironment mEnv;
    QLabel* mRecentsTitle = nullptr;
    QLabel* mDraftsTitle = nullptr;
    std::vector<HomeSpotCard*> mRecents;
    std::vector<HomeSpotCard*> mDrafts;
};

} // namespace corvane
