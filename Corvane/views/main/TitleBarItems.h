#pragma once

#include "Corvane/app/AppVersionLabel.h"
#include "Corvane/app/window/TitleBar.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;

namespace corvane {

class CorvaneBrandMark;
class Note;
class Theme;

// "Update 1.3" with the download symbol on a soft accent lozenge. Drawn at scale 1 whatever
// the workspace scale is.
class UpdateButton final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr double symbolSize = 14;
    static constexpr double spacing = 5;
    static constexpr double cornerRadius = 6;
    // Padding around the label: above, leading, below, trailing.
    static constexpr double padTop = 3;
    static constexpr double padLeading = 7;
    static constexpr double padBottom = 3;
    static constexpr double padTrailing = 10;

    UpdateButton(QString version, std::function<void()> press, const Theme& theme, QWidget* parent = nullptr);

    const QString& version() const { return mVersion; }
    QFont textFont() const;
    QRectF symbolRect() const;
    QRectF textRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString mVersion;
    const Theme& mTheme;
};

// The brand lockup at the leading end of the header: the mark and the release stage "Beta"
// in a note whose tooltip is the full version label, aligned on their first baselines.
class HeaderLockup final : public QWidget {
    Q_OBJECT

public:
    static constexpr double markSize = 16;
    static constexpr double fontSize = 13;
    static constexpr double spacing = 8;

    HeaderLockup(const AppVersionLabel& label, const Theme& theme, QWidget* parent = nullptr);

    CorvaneBrandMark* mark() const { return mMark; }
    Note* stage() const { return mStage; }
    // Where the note's tooltip lives: a frame exactly around it.
    QWidget* stageFrame() const { return mStageFrame; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    double markBaseline() const;
    double stageBaseline() const;
    void place();

    CorvaneBrandMark* mMark;
    QWidget* mStageFrame;
    Note* mStage;
};

// The trailing items of the header, in a row 10 points apart: the update button while the
// checker offers a release the user has not put off, then the panel menu and the settings
// button the header hands in. The button opens the offer as a popover anchored on it, open
// while the checker's offer flag is set.
class TitleBarTrailing final : public QWidget {
    Q_OBJECT

public:
    static constexpr int spacing = 10;

    // updates may be absent (no checker: no update button); offerView builds the offer panel's
    // content each time it opens.
    TitleBarTrailing(UpdateOffer* updates, QWidget* panelMenu, QWidget* settings,
                     InWindowPanelAnchor::ContentFactory offerView, const Theme& theme, QWidget* parent = nullptr);

    const std::vector<TitleBar::Item>& items() const { return mItems; }
    // The update button while it is shown.
    UpdateButton* updateButton() const { return mUpdateButton; }
    InWindowPanelAnchor* offerAnchor() const { return mOfferAnchor; }

private:
    void sync();

    QPointer<UpdateOffer> mUpdates;
    QWidget* mPanelMenu;
    QWidget* mSettings;
    InWindowPanelAnchor::ContentFactory mOfferView;
    const Theme& mTheme;
    QHBoxLayout* mRow;
    std::vector<TitleBar::Item> mItems;
    UpdateButton* mUpdateButton = nullptr;
    InWindowPanelAnchor* mOfferAnchor = nullptr;
};

} // namespace corvane
