/*
 * Builds the panel in which a spot's tags are shown, typed, removed and picked from suggestions.
 * Edits go through SpotTagEdits to the spot and the store; after a successful one rebuild() drops
 * both rows of chips and makes them again from the spot, so no chip has to be kept in step. The
 * text being typed lives in mInput, which the field reaches through a binding. A change of scale
 * or appearance enters at applyScale(), which ends in rebuild() as well. TagToken is the shared
 * face of a removable tag and of a suggestion.
 */
#include "Corvane/views/home/SpotTagEditor.h"

#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/home/HomeTagRegistry.h"
#include "Corvane/home/SpotTagEdits.h"
#include "Corvane/views/analysis/FlowLayouts.h"
#include "Corvane/views/home/HomeFittedName.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Serves labels and the × alike, since TagRemoveButton paints with the same WindowText role. The
// ink is resolved here and stored as a plain colour, so this has to run again after an appearance
// change.
void setEditorInk(QWidget& widget, const NamedColor& ink, Appearance appearance)
{
    // Inside a button a label would take the button's text role otherwise.
    widget.setForegroundRole(QPalette::WindowText);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, ink.resolve(appearance));
    widget.setPalette(palette);
}

QFont chipFont(double ws)
{
    return TypeStyle::caption.font(ws, QFont::Medium);
}

// The × of a chip: the glyph in the chip's ink, clickable over its whole rectangle.
class TagRemoveButton final : public QAbstractButton {
public:
    TagRemoveButton(const QString& tag, QWidget* parent) : QAbstractButton(parent)
    {
        setText(u"×"_s);
        setToolTip(plainToolTip(u"Remove “"_s + tag + u"”"_s));
        setAccessibleName(u"Remove "_s + tag);
        // Tab reaches the button but a click does not focus it, so clicking leaves the keyboard
        // focus where it was.
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::ArrowCursor);
    }

    QSize sizeHint() const override
    {
        // The size comes from the button's own font, so the font that TagToken::applyScale() sets
        // also decides the clickable area.
        const QFontMetricsF metrics(font());
        return QSizeF(metrics.horizontalAdvance(text()), metrics.height()).toSize();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

// A suggestion: a chip without its × that adds the tag when clicked.
class TagSuggestionButton final : public QAbstractButton {
public:
    TagSuggestionButton(const QString& tag, const Theme& theme, QWidget* parent) : QAbstractButton(parent)
    {
        setText(tag);
        setToolTip(u"Add “"_s + tag + u"” to this spot"_s);
        setAccessibleName(tag);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The empty function makes a token without a ×. The token covers the whole button, so it
        // has to let the mouse through or the button would not be clicked.
        auto* token = new TagToken(tag, {}, theme, this);
        token->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(token);
    }

protected:
    // QAbstractButton leaves painting to its subclasses; the token inside draws all there is to
    // see.
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

TagToken::TagToken(QString tag, std::function<void()> onRemove, const Theme& theme, QWidget* parent)
    : QWidget(parent), mTag(std::move(tag)), mEnv(this, theme)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    mText = new QLabel(mTag, this);
    mText->setTextFormat(Qt::PlainText);
    row->addWidget(mText, 0, Qt::AlignVCenter);
    // Whether the chip can be removed is settled here for its lifetime: without a callback mRemove
    // stays null, and the code below and in applyScale() tests for that.
    if (onRemove) {
        mRemove = new TagRemoveButton(mTag, this);
        connect(mRemove, &QAbstractButton::clicked, this, std::move(onRemove));
        row->addWidget(mRemove, 0, Qt::AlignVCenter);
    }
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &TagToken::applyScale);
    connect(&theme, &Theme::appearanceChanged, this, &TagToken::applyScale);
    applyScale();
}

void TagToken::applyScale()
{
    const double ws = mEnv.ws();
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->setSpacing(qRound(3 * ws));
    // The × brings some room of its own, so the trailing margin is smaller with it. At scale 2 the
    // left and right margins are 14 and 8 with a ×, 14 and 14 without.
    row->setContentsMargins(qRound(7 * ws), qRound(1 * ws), qRound((mRemove ? 4 : 7) * ws), qRound(1 * ws));
    for (QWidget* part : {static_cast<QWidget*>(mText), static_cast<QWidget*>(mRemove)}) {
        if (!part)
            continue;
        part->setFont(chipFont(ws));
        setEditorInk(*part, Palette::accentStrong, mEnv.appearance());
    }
    // The size is fixed to the hint, so the surrounding layout has to be told that the hint
    // changed; the repaint is for the wash, whose colour paintEvent() resolves itself.
    updateGeometry();
    update();
}

void TagToken::paintEvent(QPaintEvent*)
{
    const double radius = cornerRadius();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, Palette::accentSoft.resolve(mEnv.appearance()));
}

double TagToken::cornerRadius() const
{
    return 5 * mEnv.ws();
}

SpotTagEditor::SpotTagEditor(std::shared_ptr<SpotModel> spot, SpotStore& store, Preferences& defaults,
                             const Theme& theme, QWidget* parent)
    : QWidget(parent), mSpot(std::move(spot)), mStore(store), mDefaults(defaults), mTheme(theme), mEnv(this, theme)
{
    setAccessibleName(SpotTagEdits::title(*mSpot));
    mStack = new QVBoxLayout(this);
    mStack->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    mTitle = new HomeFittedName(SpotTagEdits::title(*mSpot), this);
    mStack->addWidget(mTitle);
    mField = new MacTextField(Binding<QString>::of(mInput), {.label = u"Add a tag"_s, .prompt = u"Add a tag"_s}, theme,
                              this);
    // Return is caught on the inner editor, which is the widget that receives the key presses.
    mField->editor()->installEventFilter(this);
    mStack->addWidget(mField);
    new OpensOnFieldModifier(this);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &SpotTagEditor::applyScale);
    connect(&theme, &Theme::appearanceChanged, this, &SpotTagEditor::applyScale);
    // Makes the first rows too, so it has to come after the field is in the stack: rebuild()
    // places the chips by the field's index.
    applyScale();
}

SpotTagEditor::~SpotTagEditor() = default;

QSize SpotTagEditor::sizeHint() const
{
    // The chip rows wrap in the editor's own width, so the height follows from it.
    return {width(), heightForWidth(width())};
}

bool SpotTagEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mField->editor() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // A refused text stays in the field and nothing is rebuilt. After a success the string
            // is cleared behind the field's back, so refresh() makes the field read it again.
            // Return is swallowed in both cases.
            if (SpotTagEdits::addTyped(*mSpot, mInput, mStore, mDefaults)) {
                mInput.clear();
                mField->refresh();
                rebuild();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SpotTagEditor::applyScale()
{
    const double ws = mEnv.ws();
    setFixedWidth(qRound(300 * ws));
    mStack->setContentsMargins(qRound(16 * ws), qRound(14 * ws), qRound(16 * ws), qRound(14 * ws));
    mStack->setSpacing(qRound(10 * ws));
    mTitle->setFont(TypeStyle::bodyStrong.font(ws));
    setEditorInk(*mTitle, Palette::textPrimary, mEnv.appearance());
    // The rows' gap and the caption's font are set only while building, so a new scale needs new
    // rows.
    rebuild();
}

void SpotTagEditor::rebuild()
{
    // A row may be going away under the click that changed it, so it is deleted on the next turn.
    for (QWidget* row : {mChipRow, mSuggestionRow}) {
        if (row) {
            // Deletion waits, so the old row is taken out of the layout and hidden at once;
            // otherwise it would hold its place beside its successor.
            mStack->removeWidget(row);
            row->hide();
            row->deleteLater();
        }
    }
    // Cleared before anything new is made: the accessors would otherwise hand out widgets that are
    // about to be deleted, and a row with nothing to show has to read as null.
    mChipRow = nullptr;
    mSuggestionRow = nullptr;
    mChips.clear();
    mSuggestions.clear();
    const double ws = mEnv.ws();
    const auto flowRow = [&](FlowLayoutLite*& flow) {
        auto* row = new QWidget(this);
        flow = new FlowLayoutLite(row);
        flow->setGap(5 * ws);
        return row;
    };

    QStringList own;
    for (const std::string& tag : mSpot->tags())
        own.push_back(QString::fromStdString(tag));
    const std::set<QString> archived = HomeTagRegistry::archivedTags(mDefaults);
    if (const QStringList visible = SpotTagEdits::visibleTags(own, archived); !visible.isEmpty()) {
        FlowLayoutLite* flow = nullptr;
        mChipRow = flowRow(flow);
        for (const QString& tag : visible) {
            // The tag is captured by value because the string in the loop is gone by the time of
            // the click. The callback rebuilds the row that holds the clicked chip, which works
            // only because the old row outlives the call.
            auto* chip = new TagToken(
                tag,
                [this, tag] {
                    SpotTagEdits::remove(*mSpot, tag, mStore);
                    rebuild();
                },
                mTheme, mChipRow);
            flow->addWidget(chip);
            mChips.push_back(chip);
        }
        // Inserting at the field's index puts the chips above it: with the title at 0 and the
        // field at 1, the row takes 1 and the field moves to 2. The suggestions are appended, so
        // they end up below the field.
        mStack->insertWidget(mStack->indexOf(mField), mChipRow);
    }

    if (const QStringList offered = SpotTagEdits::suggestions(*mSpot, mStore, mDefaults); !offered.isEmpty()) {
        FlowLayoutLite* flow = nullptr;
        mSuggestionRow = flowRow(flow);
        auto* caption = new QLabel(u"Your tags"_s, mSuggestionRow);
        caption->setTextFormat(Qt::PlainText);
        caption->setFont(TypeStyle::caption.font(ws));
        caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The chips' own vertical padding, so the caption sits on their text line.
        caption->setContentsMargins(0, qRound(1 * ws), 0, qRound(1 * ws));
        setEditorInk(*caption, Palette::textSecondary, mEnv.appearance());
        flow->addWidget(caption);
        for (const QString& tag : offered) {
            auto* button = new TagSuggestionButton(tag, mTheme, mSuggestionRow);
            connect(button, &QAbstractButton::clicked, this, [this, tag] {
                SpotTagEdits::addSuggested(*mSpot, tag, mStore, mDefaults);
                rebuild();
            });
            flow->addWidget(button);
            mSuggestions.push_back(button);
        }
        mStack->addWidget(mSuggestionRow);
    }
    // A child made under a parent that is already on screen starts hidden, and a layout gives
    // hidden widgets no room, so the rows are shown before the new size is announced.
    for (QWidget* row : {mChipRow, mSuggestionRow})
        if (row)
            row->show();
    updateGeometry();
}

} // namespace corvane
