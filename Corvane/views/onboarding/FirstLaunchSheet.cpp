/*
 * Builds the two pages of the first-launch sheet, a welcome with the consent line and a question
 * with eight answers and a Skip, and shows one of them at a time. The buttons only report to the
 * FirstLaunch model; showStep is what swaps the pages, and the constructor calls it once for the
 * model's step at that moment. Colours, consent text and picture depend on the theme and are
 * redone together by applyAppearance whenever the appearance changes. The picture is no widget:
 * the sheet paints it into a gap that a spacer keeps free in the welcome page.
 */
#include "Corvane/views/onboarding/FirstLaunchSheet.h"

#include "Corvane/components/design/AnswerChoiceButtonStyle.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QAbstractButton>
#include <QFile>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QSvgRenderer>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Both titles serve twice: as the page's visible heading and, in showStep, as the sheet's
// accessible name.
const QString welcomeTitle = u"Welcome to Corvane"_s;
const QString questionTitle = u"Where did you hear about Corvane?"_s;

QColor hex(const NamedColor& color, Appearance appearance)
{
    return color.resolve(appearance);
}

QLabel* sheetLabel(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text keeps QLabel from guessing at markup in the string.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    return label;
}

void colour(QLabel& label, const QColor& color)
{
    // Works on a copy of the label's palette, so the roles other than the text colour stay as they
    // are.
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

// "Skip": plain text in the caption style and the secondary colour, with a little padding
// that takes the click too, and the focus ring while focused.
class SkipButton final : public QAbstractButton {
public:
    SkipButton(const Theme& theme, QWidget* parent) : QAbstractButton(parent), mTheme(theme)
    {
        setText(u"Skip"_s);
        setAccessibleName(text());
        setFont(TypeStyle::caption.font());
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    }

    QSize sizeHint() const override
    {
        // Fractions are rounded up so that the text is not cut: a text 22.3 wide gives 23, plus 4
        // on each side, 31 in all.
        const QFontMetricsF metrics(font());
        return {int(std::ceil(metrics.horizontalAdvance(text()))) + 2 * horizontalPadding,
                int(std::ceil(TypeStyle::caption.lineHeight)) + 2 * verticalPadding};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor ink = hex(Palette::textSecondary, mTheme.appearance());
        if (isDown())
            ink.setAlphaF(ink.alphaF() * 0.7);
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
        // A widget cannot paint beyond its own edge, so the ring goes around a rectangle set 3
        // inside it.
        if (hasFocus())
            FocusRing::standard().paint(painter, QRectF(rect()).adjusted(3, 3, -3, -3), mTheme.appearance());
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // QAbstractButton answers Space by itself but not Return. Leaving here keeps the event
        // accepted, so Return does not travel on to the parent widget.
        if (isReturnKey(*event)) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

private:
    static constexpr int horizontalPadding = 4;
    static constexpr int verticalPadding = 3;
    const Theme& mTheme;
};

} // namespace

// Gives one piece of rich text: a link in the accent colour, or just the words when there is no
// address. Text and address are both escaped because they land inside HTML; an ampersand becomes
// &amp;. The colour is written into the markup, so the run must be built again when the appearance
// changes.
QString linkRun(const QString& text, const std::optional<QUrl>& url, Appearance appearance)
{
    if (!url)
        return text.toHtmlEscaped();
    return u"<a href=\""_s + url->toString(QUrl::FullyEncoded).toHtmlEscaped() + u"\" style=\"color:"_s +
           Palette::accentStrong.resolve(appearance).name() + u"; text-decoration:none\">"_s + text.toHtmlEscaped() +
           u"</a>"_s;
}

// The result is a Qt resource path, such as :/brand/avatar-ink.svg for "ink", and none when the
// resources hold no such picture.
std::optional<QString> brandAvatarURL(const QString& variant)
{
    const QString path = u":/brand/avatar-"_s + variant + u".svg"_s;
    if (!QFile::exists(path))
        return std::nullopt;
    return path;
}

const std::array<FirstLaunchSheet::Choice, 8>& FirstLaunchSheet::choices()
{
    // The order here is the order on screen, two to a row from the left, and also the order in
    // which the chips enter mAnswers.
    static const std::array<Choice, 8> table{{
        {u"Search"_s, HeardFrom::search},
        {u"AI"_s, HeardFrom::ai},
        {u"X"_s, HeardFrom::x},
        {u"Reddit"_s, HeardFrom::reddit},
        {u"Poker forum"_s, HeardFrom::forum},
        {u"YouTube/Twitch"_s, HeardFrom::video},
        {u"Friend"_s, HeardFrom::friend_},
        {u"Other"_s, HeardFrom::other},
    }};
    return table;
}

FirstLaunchSheet::FirstLaunchSheet(FirstLaunch& model, const Theme& theme, QWidget* parent)
    : QWidget(parent), mModel(model), mTheme(theme), mChipStyle(std::make_unique<AnswerChoiceButtonStyle>(theme))
{
    // Only the width is fixed; the height follows the page shown, through adjustSize in showStep.
    setFixedWidth(sheetWidth);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(paddingSides, paddingTop, paddingSides, paddingBottom);
    root->setSpacing(0);

    // The welcome page.
    mWelcome = new QWidget(this);
    mWelcomeLayout = new QVBoxLayout(mWelcome);
    mWelcomeLayout->setContentsMargins(0, 0, 0, 0);
    mWelcomeLayout->setSpacing(itemSpacing);
    mAvatarSpace = new QSpacerItem(avatarSide, avatarSide, QSizePolicy::Fixed, QSizePolicy::Fixed);
    mWelcomeLayout->addItem(mAvatarSpace);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(8);
    QLabel* title = sheetLabel(welcomeTitle, TypeStyle::title.font(1, QFont::Bold), mWelcome);
    QLabel* promise = sheetLabel(u"See what a range makes on any board and how a hand does against it. Your "
                                 u"spots, ranges and hands stay on your computer."_s,
                                 TypeStyle::body.font(), mWelcome);
    heading->addWidget(title);
    heading->addWidget(promise);
    mWelcomeLayout->addLayout(heading);
    mConsent = new QLabel(mWelcome);
    mConsent->setTextFormat(Qt::RichText);
    mConsent->setWordWrap(true);
    mConsent->setFont(TypeStyle::caption.font());
    // QLabel must not open links itself: they go through openLink, which lets only the legal pages
    // pass.
    mConsent->setOpenExternalLinks(false);
    mConsent->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(mConsent, &QLabel::linkActivated, this, [this](const QString& link) { openLink(QUrl(link)); });
    mWelcomeLayout->addWidget(mConsent);
    auto* next = new PushButton(
        PushButton::Spec{u"Continue"_s, MacControlSize::regular, true, true, false, std::nullopt, std::nullopt,
                         std::nullopt},
        [this] {
            // A press that arrives after the model has left the welcome step changes nothing.
            if (mModel.step() == FirstLaunch::Step::welcome)
                mModel.setStep(FirstLaunch::Step::question);
        },
        theme, mWelcome);
    auto* nextRow = new QHBoxLayout;
    nextRow->setContentsMargins(0, 4, 0, 0);
    nextRow->addStretch();
    nextRow->addWidget(next);
    mWelcomeLayout->addLayout(nextRow);
    mContinue = next;
    root->addWidget(mWelcome);

    // The question page.
    mQuestion = new QWidget(this);
    auto* question = new QVBoxLayout(mQuestion);
    question->setContentsMargins(0, 0, 0, 0);
    question->setSpacing(itemSpacing);
    auto* asking = new QVBoxLayout;
    asking->setSpacing(4);
    QLabel* questionLabel = sheetLabel(questionTitle, TypeStyle::heading.font(1, QFont::Bold), mQuestion);
    QLabel* subtitle =
        sheetLabel(u"One click answers. It helps us find players like you."_s, TypeStyle::caption.font(), mQuestion);
    asking->addWidget(questionLabel);
    asking->addWidget(subtitle);
    question->addLayout(asking);
    // Each chip keeps room around its face for the shadow; the faces stand chipSpacing apart.
    auto* grid = new QGridLayout;
    const QSize chipSize = mChipStyle->sizeFromContents(QStyle::CT_PushButton, nullptr, QSize(0, 0), nullptr);
    const QRectF face = AnswerChoiceButtonStyle::faceRect(QRect(QPoint(), chipSize));
    const int sideRoom = int(std::round(chipSize.width() - face.width()));
    const int heightRoom = int(std::round(chipSize.height() - face.height()));
    // The room around two neighbouring faces already counts towards their distance. With a wanted
    // spacing of 8 and 6 of room per chip, the grid adds 2; with 10 of room it adds 0 and the
    // faces stand 10 apart.
    grid->setHorizontalSpacing(std::max(0, chipSpacing - sideRoom));
    grid->setVerticalSpacing(std::max(0, chipSpacing - heightRoom));
    for (std::size_t index = 0; index < choices().size(); ++index) {
        const Choice& choice = choices()[index];
        auto* chip = new QPushButton(choice.title, mQuestion);
        // setStyle does not take ownership; the sheet keeps the one style that all the chips
        // share.
        chip->setStyle(mChipStyle.get());
        chip->setAccessibleName(choice.title);
        chip->setFocusPolicy(Qt::StrongFocus);
        // A chip that has the focus answers Return as well as Space.
        chip->setAutoDefault(true);
        connect(chip, &QPushButton::clicked, this, [this, value = choice.value] { mModel.answer(value); });
        // Index 5, for example, goes to row 2, column 1: the right-hand chip of the third row.
        grid->addWidget(chip, int(index / 2), int(index % 2));
        mAnswers.append(chip);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    question->addLayout(grid);
    auto* skipRow = new QHBoxLayout;
    skipRow->addStretch();
    auto* skip = new SkipButton(theme, mQuestion);
    // Skipping is an answer too: the model receives it by the same call as a chip's choice.
    connect(skip, &QAbstractButton::clicked, this, [this] { mModel.answer(HeardFrom::skipped); });
    skipRow->addWidget(skip);
    question->addLayout(skipRow);
    mSkip = skip;
    root->addWidget(mQuestion);

    // applyAppearance colours the labels through these two lists, so they must be filled before
    // its first call.
    mInkLabels = {title, questionLabel};
    mSecondaryLabels = {promise, mConsent, subtitle};
    connect(&theme, &Theme::appearanceChanged, this, [this] { applyAppearance(); });
    // This comes before showStep because it sets the consent text and the height of the picture's
    // gap, both of which showStep's adjustSize has to measure.
    applyAppearance();
    showStep(model.step());
}

// Members are destroyed before QWidget deletes its children, so chips left to the base class would
// still be there after their style had gone.
FirstLaunchSheet::~FirstLaunchSheet()
{
    // The chips use the style until they go.
    qDeleteAll(mAnswers);
}

// Safe to repeat, as each run sets everything anew from the theme and the model. The consent text
// is rebuilt as well, since its links carry their colour in the markup.
void FirstLaunchSheet::applyAppearance()
{
    const Appearance appearance = mTheme.appearance();
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, hex(Palette::textPrimary, appearance));
    setPalette(palette);
    for (QLabel* label : mInkLabels)
        colour(*label, hex(Palette::textPrimary, appearance));
    for (QLabel* label : mSecondaryLabels)
        colour(*label, hex(Palette::textSecondary, appearance));
    // A build without legal pages asks for no agreement: it says what it sends instead.
    if (mModel.hasNoPolicies()) {
        mConsent->setTextFormat(Qt::PlainText);
        mConsent->setText(mModel.noPoliciesLine());
    } else {
        // A legal page without an address still has its name in the sentence, as words without a
        // link.
        mConsent->setText(u"By pressing Continue, you agree to the "_s +
                          linkRun(u"Privacy Policy"_s, mModel.legalURL(LegalLink::privacy), appearance) +
                          u" and the "_s + linkRun(u"Terms of Use"_s, mModel.legalURL(LegalLink::terms), appearance) +
                          u"."_s);
    }
    loadAvatar();
}

QString FirstLaunchSheet::avatarVariant() const
{
    return mTheme.appearance() == Appearance::dark ? u"ink"_s : u"teal"_s;
}

void FirstLaunchSheet::loadAvatar()
{
    // Dropped first, so that a picture that is missing or unreadable in the new appearance does
    // not leave the previous one standing.
    mAvatar.reset();
    if (const auto url = brandAvatarURL(avatarVariant())) {
        auto renderer = std::make_unique<QSvgRenderer>(*url);
        if (renderer->isValid())
            mAvatar = std::move(renderer);
    }
    // Without a picture the page starts with the title. A box layout sets no spacing beside a
    // spacer, so the spacer holds the gap under the picture too.
    const int height = mAvatar ? avatarSide + itemSpacing : 0;
    mAvatarSpace->changeSize(avatarSide, height, QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A spacer's new size takes effect only once its layout is invalidated. The update after it
    // repaints the picture, which is drawn by the sheet itself.
    mWelcomeLayout->invalidate();
    update();
}

// The spacer's geometry is relative to the welcome page, so the page's position is added to get
// sheet coordinates: a spacer at (0, 0) in a page at (24, 28) gives (24, 28). There is no
// rectangle without a picture or while the welcome page is not visible.
std::optional<QRect> FirstLaunchSheet::avatarRect() const
{
    if (!mAvatar || !mWelcome->isVisible())
        return std::nullopt;
    // The spacer spans the page's width; the picture keeps to its side at the leading edge.
    return QRect(mAvatarSpace->geometry().topLeft() + mWelcome->pos(), QSize(avatarSide, avatarSide));
}

void FirstLaunchSheet::showStep(FirstLaunch::Step step)
{
    const bool asking = step == FirstLaunch::Step::question;
    mWelcome->setVisible(!asking);
    mQuestion->setVisible(asking);
    setAccessibleName(asking ? questionTitle : welcomeTitle);
    // The keys go to the page's default button, or to its first answer: the panel hands them over
    // as it opens, and a page shown in an open sheet takes them at once.
    QWidget* first = asking ? static_cast<QWidget*>(mAnswers.value(0)) : mContinue;
    setFocusProxy(first);
    // In a sheet not yet visible only the focus proxy is set, and whoever focuses the sheet later
    // reaches the same widget.
    if (first && isVisible())
        first->setFocus(Qt::OtherFocusReason);
    // The hidden page takes no room in the layout, so the height has to be fitted again after each
    // swap.
    adjustSize();
}

// Says whether the address is one of the legal pages, not whether it was opened: after the welcome
// step a legal link still gives true, but nothing opens.
bool FirstLaunchSheet::openLink(const QUrl& url)
{
    for (const LegalLink link : legalLinks) {
        // A legal page without an address compares unequal to every URL, even an empty one, so it
        // never matches.
        if (mModel.legalURL(link) != url)
            continue;
        if (mModel.step() == FirstLaunch::Step::welcome)
            mModel.openURL(url);
        return true;
    }
    return false;
}

void FirstLaunchSheet::paintEvent(QPaintEvent*)
{
    // avatarRect gives none without a loaded picture, so mAvatar can be used below without a
    // further test. The sheet paints before its children, and the picture shows where the welcome
    // page has only its spacer.
    const auto rect = avatarRect();
    if (!rect || rect->isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    mAvatar->render(&painter, QRectF(*rect));
}

} // namespace corvane
