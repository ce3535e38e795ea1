#pragma once

#include "Corvane/app/FirstLaunch.h"
#include "Corvane/app/HeardFrom.h"
#include "Corvane/components/design/Theme.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;
class QSpacerItem;
class QSvgRenderer;
class QVBoxLayout;

namespace corvane {

class AnswerChoiceButtonStyle;

// The visible text as a link to a legal page's address: an anchor in the link colour of the
// appearance, not underlined; the escaped text alone when the page has no address. The one
// piece of our own markup in the sheet.
QString linkRun(const QString& text, const std::optional<QUrl>& url, Appearance appearance);

// The brand picture "avatar-<variant>.svg" among the program's resources, or none.
std::optional<QString> brandAvatarURL(const QString& variant);

// The two pages that greet a new user: the welcome with the program's promise, the consent
// line and Continue; then where they heard of the program, eight answer chips and Skip. It
// shows the page its model holds and changes nothing but the model.
class FirstLaunchSheet final : public QWidget {
    Q_OBJECT

public:
    struct Choice {
        QString title;
        HeardFrom value;
    };
    // The answer chips in their order, two to a row.
    static const std::array<Choice, 8>& choices();

    static constexpr int sheetWidth = 440;
    static constexpr int paddingTop = 28;
    static constexpr int paddingSides = 28;
    static constexpr int paddingBottom = 20;
    static constexpr int itemSpacing = 16;
    static constexpr int avatarSide = 48;
    static constexpr int chipSpacing = 8;

    FirstLaunchSheet(FirstLaunch& model, const Theme& theme, QWidget* parent = nullptr);
    ~FirstLaunchSheet() override;

    // Continue on the welcome page.
    QAbstractButton* continueButton() const { return mContinue; }
    // The answer chips on the question page, in the order of the choices.
    const QList<QAbstractButton*>& answerButtons() const { return mAnswers; }
    QAbstractButton* skipButton() const { return mSkip; }
    QLabel* consentLine() const { return mConsent; }
    // Where the avatar is drawn on the welcome page; none when it could not be had.
    std::optional<QRect> avatarRect() const;
    // The variant the welcome page shows: "teal" in light, "ink" in dark.
    QString avatarVariant() const;

    // Shows the page of the step.
    void showStep(FirstLaunch::Step step);
    // A clicked address of the consent line: a legal page opens, on the welcome page only, and
    // counts as handled; any other address is discarded. Answers whether it was handled.
    bool openLink(const QUrl& url);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyAppearance();
    void loadAvatar();

    FirstLaunch& mModel;
    const Theme& mTheme;
    std::unique_ptr<AnswerChoiceButtonStyle> mChipStyle;
    std::unique_ptr<QSvgRenderer> mAvatar;
    QWidget* mWelcome = nullptr;
    QWidget* mQuestion = nullptr;
    QSpacerItem* mAvatarSpace = nullptr;
    QVBoxLayout* mWelcomeLayout = nullptr;
    QList<QLabel*> mInkLabels;
    QList<QLabel*> mSecondaryLabels;
    QLabel* mConsent = nullptr;
    QAbstractButton* mContinue = nullptr;
    QList<QAbstractButton*> mAnswers;
    QAbstractButton* mSkip = nullptr;
};

} // namespace corvane
