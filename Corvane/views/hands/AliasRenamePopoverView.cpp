/*
 * Lets the user label a player in a small popover form and stores the label. The popover reads a
 * state shared with other labels: sync() presents the panel when the state holds its own key, and
 * the panel's content is built from the target in that state. The form edits a draft through a
 * binding; Return runs commit(), which stores the draft and calls back to clear the state and
 * close. A dismissal clears the state without storing. The note under the field lays out its own
 * text, so measuring and painting share one line breaking.
 */
#include "Corvane/views/hands/AliasRenamePopoverView.h"

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/hands/PlayerAliases.h"

#include <QLineEdit>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const QString noteLead = u"Sticks to "_s;
const QString noteTail = u" across the session. Searchable from Home. Position stays visible."_s;

int points(double length)
{
    return int(std::lround(length));
}

} // namespace

AliasRenameNote::AliasRenameNote(QString position, const Theme& theme, QWidget* parent)
    : QWidget(parent), mPosition(std::move(position)), mText(textFor(mPosition)), mEnv(this, theme)
{
    setAccessibleName(mText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { updateGeometry(); });
}

QString AliasRenameNote::textFor(const QString& position)
{
    return noteLead + position + noteTail;
}

int AliasRenameNote::positionStart() const
{
    // Taken from the lead's length, so rewording the lead keeps the semibold range right. "Sticks
    // to " has 10 characters, so BTN covers 10 to 12.
    return int(noteLead.size());
}

double AliasRenameNote::lineHeight() const
{
    return TypeStyle::caption.lineHeightAt(ws());
}

std::unique_ptr<QTextLayout> AliasRenameNote::layOut(double width) const
{
    auto layout = std::make_unique<QTextLayout>(mText, TypeStyle::caption.font(ws()));
    QTextLayout::FormatRange position;
    position.start = positionStart();
    position.length = positionLength();
    position.format.setFontWeight(QFont::DemiBold);
    layout->setFormats({position});
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    const double height = lineHeight();
    layout->beginLayout();
    for (int index = 0;; ++index) {
        // An invalid line means the text is used up, which ends the loop.
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, index * height + (height - line.height()) / 2));
    }
    layout->endLayout();
    return layout;
}

int AliasRenameNote::lineCount(double width) const
{
    return std::max(1, layOut(width)->lineCount());
}

QSize AliasRenameNote::sizeHint() const
{
    const double widest = maxWidth * ws();
    // At a width this large the text stays on one line, whose natural width is what the note needs
    // unwrapped. It is then capped: at scale 1 a text 420 wide gives a note 180 wide, with the
    // height of its wrapped lines.
    const std::unique_ptr<QTextLayout> oneLine = layOut(std::numeric_limits<float>::max() / 4);
    const double natural = oneLine->lineCount() > 0 ? oneLine->lineAt(0).naturalTextWidth() : 0;
    const double width = std::min(std::ceil(natural), widest);
    return {points(width), heightForWidth(points(width))};
}

int AliasRenameNote::heightForWidth(int width) const
{
    return int(std::ceil(lineCount(width) * lineHeight()));
}

void AliasRenameNote::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Palette::textSecondary.resolve(mEnv.appearance()));
    layOut(width())->draw(&painter, QPointF(0, 0));
}

AliasRenamePopoverView::AliasRenamePopoverView(HandBlockDisplay::AliasRenameTarget target,
                                               std::function<void()> onClose, PlayedHandStore& store,
                                               const Theme& theme, QWidget* parent)
    : QWidget(parent), mTarget(std::move(target)), mOnClose(std::move(onClose)), mStore(store), mEnv(this, theme)
{
    // The field reads and writes the draft through its binding, so the stored label goes in before
    // the field is made. A player without a label starts with an empty draft.
    mDraft = QString::fromStdString(
        HandBlockDisplay::aliasLabel(mTarget.sourceID, mTarget.playerID, mStore).value_or(std::string()));
    const double ws = mEnv.ws();
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setContentsMargins(points(sidePadding * ws), points(verticalPadding * ws), points(sidePadding * ws),
                               points(verticalPadding * ws));
    column->setSpacing(points(spacing * ws));

    mField = new MacTextField({[this] { return mDraft; }, [this](const QString& text) { mDraft = text; }},
                              {.label = fieldLabel, .prompt = prompt}, theme, this);
    mField->setFixedWidth(points(fieldWidth * ws));
    if (auto* line = qobject_cast<QLineEdit*>(mField->editor()))
        connect(line, &QLineEdit::returnPressed, this, &AliasRenamePopoverView::commit);
    column->addWidget(mField, 0, Qt::AlignLeading);

    mNote = new AliasRenameNote(QString::fromStdString(mTarget.position), theme, this);
    // Fixing the width at the hint's makes the note wrap where its own measurement did.
    mNote->setFixedWidth(mNote->sizeHint().width());
    column->addWidget(mNote, 0, Qt::AlignLeading);
    new OpensOnFieldModifier(this);
}

void AliasRenamePopoverView::commit()
{
    // Trimmed before the cut, so white space in front does not use up the limit.
    const QString label = cutLabel(mDraft.trimmed());
    PlayerAliases::setPlayerAlias(label.toStdString(), mTarget.playerID, mTarget.sourceID, mStore);
    // Storing comes before this, as the callback ends the form's time on screen.
    if (mOnClose)
        mOnClose();
}

QString AliasRenamePopoverView::cutLabel(const QString& text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int kept = 0;
    // Stops at the limit or at the end of the text, where toNextBoundary() gives -1. A text of 3
    // clusters leaves kept at 3 and is returned whole; one of 41 stops after the 40th, so an emoji
    // made of several code units is not split.
    while (kept < labelLimit && graphemes.toNextBoundary() != -1)
        ++kept;
    if (kept < labelLimit)
        return text;
    return text.left(graphemes.position());
}

AliasRenamePopover::AliasRenamePopover(QWidget* label, QString key, Binding<State> state, PlayedHandStore& store,
                                       const Theme& theme)
    : QObject(label), mLabel(label), mKey(std::move(key)), mState(std::move(state)), mStore(store), mTheme(theme)
{
    mAnchor = inWindowPopover(label, AliasRenamePopoverView::prompt, theme, [this]() -> QWidget* {
        const State shown = mState.get();
        if (!shown || shown->key != mKey)
            return nullptr;
        // The panel sits over the whole window, outside the page's scale: it carries the label's.
        auto* content = new QWidget;
        (new WorkspaceContext(content))->setScale(WorkspaceContext::scaleOf(mLabel));
        auto* holder = new QVBoxLayout(content);
        holder->setContentsMargins(0, 0, 0, 0);
        holder->setSizeConstraint(QLayout::SetFixedSize);
        // Made after the context has its scale, since the form works out its margins and field
        // width once, in its constructor.
        holder->addWidget(new AliasRenamePopoverView(
            shown->target,
            [this] {
                // The state goes first, because sync() reads it to decide. The presentedChanged
                // handler then finds nothing left to clear.
                mState.set(std::nullopt);
                sync();
            },
            mStore, mTheme, content));
        return content;
    });
    connect(mAnchor, &InWindowPanelAnchor::presentedChanged, this, [this](bool presented) {
        // Dismissed by the user or the window: the draft goes with it.
        if (!presented && wanted())
            mState.set(std::nullopt);
    });
}

// The key is compared because several labels share the state. When it has moved on to another
// label, this popover closes without clearing the other's entry.
bool AliasRenamePopover::wanted() const
{
    const State state = mState.get();
    return state && state->key == mKey;
}

void AliasRenamePopover::sync()
{
    mAnchor->setPresented(wanted());
}

bool AliasRenamePopover::isShown() const
{
    return mAnchor->isPresented();
}

AliasRenamePopoverView* AliasRenamePopover::view() const
{
    // The form sits inside the wrapper that carries the scale, so it is looked up among the
    // content's children.
    QWidget* content = mAnchor->panel().content();
    return content ? content->findChild<AliasRenamePopoverView*>() : nullptr;
}

AliasRenamePopover* aliasRenamePopover(QWidget* label, const QString& key, Binding<AliasRenamePopover::State> state,
                                       PlayedHandStore& store, const Theme& theme)
{
    return new AliasRenamePopover(label, key, std::move(state), store, theme);
}

} // namespace corvane
