#include "Corvane/views/analysis/SpotPreflopGear.h"

#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotPreflopEditor.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/analysis/SpotPopupFrame.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

SymbolButton::Look gearLook()
{
    return {Symbol::gearshape, Palette::textTertiary,
            [](double ws) { return SymbolButton::side(TypeStyle::caption, ws); }, {}};
}

// The popup's content: its frame with the preset row, brought up to date whenever the spot's
// map or the stored groups change, so the marks and the reset switch say what a click would do.
class PreflopPopup final : public QWidget {
public:
    PreflopPopup(SpotSession& session, Preferences& defaults, std::function<void()> close,
                 std::function<void()> openSettings, const Theme& theme)
        : mSession(&session), mDefaults(defaults)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        const SpotPreflopEditor editor = current();
        std::vector<PopUpButton::Choice<QString>> choices;
        for (const SpotPreflopEditor::PresetChoice& choice : editor.presetChoices())
            choices.push_back({choice.name, choice.label, std::nullopt});
        Binding<QString> selection{[this] { return mSession ? current().selectedPreset() : QString(); },
                                   [this](const QString& name) {
                                       if (mSession)
                                           current().setSelectedPreset(name);
                                   }};
        mPopUp = new PopUpButton(std::move(choices), std::move(selection),
                                 {u"Strength groups"_s, MacControlSize::small, false, true, std::nullopt, std::nullopt},
                                 theme);
        mPopUp->setMaximumWidth(SpotPreflopGear::popUpMaxWidth);
        mRow = new SpotPopupRow(
            u"Strength groups"_s, editor.marks(), true, std::nullopt,
            [this] {
                if (mSession)
                    current().clearOverride();
            },
            mPopUp, theme);
        mFrame = new SpotPopupFrame(
            {SpotPreflopGear::label,
             u"Which strength groups this spot uses. The groups themselves are set in Settings, for every spot."_s,
             editor.canReset(),
             [this] {
                 if (mSession)
                     current().resetAll();
             },
             {[] { return true; },
              [close = std::move(close)](const bool& shown) {
                  if (!shown && close)
                      close();
              }},
             std::move(openSettings)},
            {mRow}, theme, this);
        column->addWidget(mFrame);
        connect(&session, &SpotSession::analysisOverridesChanged, this, &PreflopPopup::follow);
        connect(&defaults, &Preferences::changed, this, [this](const QString& key) {
            if (key == StrengthGroupsState::storageKey)
                follow();
        });
    }

    SpotPopupFrame* frame() const { return mFrame; }

private:
    SpotPreflopEditor current() const { return {*mSession, StrengthGroupsState::load(mDefaults)}; }

    void follow()
    {
        if (!mSession)
            return;
        const SpotPreflopEditor editor = current();
        mRow->setMarks(editor.marks());
        mFrame->setCanReset(editor.canReset());
        mPopUp->refresh();
    }

    QPointer<SpotSession> mSession;
    Preferences& mDefaults;
    PopUpButton* mPopUp = nullptr;
    SpotPopupRow* mRow = nullptr;
    SpotPopupFrame* mFrame = nullptr;
};

} // namespace

SpotPreflopGear::SpotPreflopGear(SpotSession& session, Preferences& defaults, std::function<void()> openSettings,
                                 const Theme& theme, QWidget* parent)
    : SymbolButton(gearLook(), theme, parent), mSession(&session), mDefaults(defaults),
      mOpenSettings(std::move(openSettings)), mTheme(theme)
{
    setObjectName(u"spot-preflop-gear"_s);
    mAnchor = inWindowPopover(this, label, theme, [this] { return makePopup(); });
    mAnchor->setOnEscape({});
    connect(this, &QAbstractButton::clicked, this, [this] { setPopupShown(!isPopupShown()); });
    connect(&session, &SpotSession::analysisShownChanged, this, &SpotPreflopGear::follow);
    connect(&session, &SpotSession::analysisOverridesChanged, this, &SpotPreflopGear::follow);
    connect(&defaults, &Preferences::changed, this, [this](const QString& key) {
        if (key == StrengthGroupsState::storageKey)
            follow();
    });
    if (session.analyzer())
        mBoardWatch = session.analyzer()->boardChanged.connect([this] { follow(); });
    follow();
}

SpotPreflopGear::~SpotPreflopGear()
{
    mBoardWatch.disconnect();
}

SpotPreflopEditor SpotPreflopGear::editor() const
{
    return {*mSession, StrengthGroupsState::load(mDefaults)};
}

bool SpotPreflopGear::boardIsEmpty() const
{
    if (!mSession)
        return false;
    if (const auto& shown = mSession->analysisShown())
        return shown->inputs.board.empty();
    return !mSession->analyzer() || mSession->analyzer()->board().empty();
}

QRectF SpotPreflopGear::dotRect() const
{
    const QRectF symbol = symbolRect();
    const double side = dotSide * ws();
    return {symbol.right() - side / 2 + 3 * ws(), symbol.top() - side / 2 - 2 * ws(), side, side};
}

QSize SpotPreflopGear::sizeHint() const
{
    // Room for the dot beyond the symbol's corner.
    return SymbolButton::sizeHint() + QSize(int(std::ceil(6 * ws())), int(std::ceil(5 * ws())));
}

bool SpotPreflopGear::isPopupShown() const
{
    return mAnchor->isPresented();
}

void SpotPreflopGear::setPopupShown(bool shown)
{
    mAnchor->setPresented(shown);
}

SpotPopupFrame* SpotPreflopGear::popupFrame() const
{
    auto* popup = dynamic_cast<PreflopPopup*>(mPopup.data());
    return popup ? popup->frame() : nullptr;
}

QWidget* SpotPreflopGear::makePopup()
{
    auto* popup = new PreflopPopup(*mSession, mDefaults, [this] { setPopupShown(false); }, mOpenSettings, mTheme);
    mPopup = popup;
    return popup;
}

void SpotPreflopGear::follow()
{
    if (!mSession)
        return;
    const bool overrides = editor().hasOverride();
    setHelp(label, overrides ? label + u", differs from Settings"_s : label);
    const bool shown = boardIsEmpty();
    if (!shown && isPopupShown())
        setPopupShown(false);
    if (!shown || parentWidget())
        setVisible(shown);
    update();
}

void SpotPreflopGear::paintEvent(QPaintEvent* event)
{
    SymbolButton::paintEvent(event);
    if (!mSession || !editor().hasOverride())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::accent.resolve(mTheme.appearance()));
    painter.drawEllipse(dotRect());
}

} // namespace corvane
