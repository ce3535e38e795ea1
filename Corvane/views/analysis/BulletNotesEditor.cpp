#include "Corvane/views/analysis/BulletNotesEditor.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QKeySequence>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Like the platform's text container, each line keeps this much clear at both ends (at scale
// 1), so the text starts where the well's placeholder does.
constexpr double linePadding = 5;

QString marker(int indent)
{
    return QString(indent, u' ') + u"- "_s;
}

} // namespace

BulletNotesEditor::BulletNotesEditor(Binding<QString> text, std::function<void(double)> onContentHeight,
                                     const Theme& theme, QWidget* parent)
    : QTextEdit(parent), mText(std::move(text)), mOnContentHeight(std::move(onContentHeight)), mEnv(this, theme)
{
    setAccessibleName(u"Notes"_s);
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QTextEdit::WidgetWidth);
    viewport()->setAutoFillBackground(false);
    // The insets are viewport margins, so the document's own margin would only add to them.
    document()->setDocumentMargin(0);
    applyColors();
    applyScale();
    showText(mText.get());

    connect(&theme, &Theme::appearanceChanged, this, [this] { applyColors(); });
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] {
        if (!applyScale())
            return;
        // A new scale is no edit: its restyle joins the last edit, or stays out of a history
        // that has none to join.
        const bool joins = document()->isUndoAvailable();
        document()->setUndoRedoEnabled(joins);
        restyle();
        document()->setUndoRedoEnabled(true);
        publishHeight();
    });
    connect(this, &QTextEdit::textChanged, this, [this] { textEdited(); });
    if (mOnContentHeight)
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { publishHeight(); });
}

double BulletNotesEditor::lineHeight(double ws)
{
    QTextLayout layout(u"X"_s, TypeStyle::caption.font(ws));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    layout.endLayout();
    return line.height();
}

std::optional<BulletNotesEditor::Bullet> BulletNotesEditor::bulletLine(const QString& line)
{
    qsizetype spaces = 0;
    while (spaces < line.size() && line[spaces] == u' ')
        ++spaces;
    if (spaces > maximumIndent || spaces == line.size() || line[spaces] != u'-')
        return std::nullopt;
    const QStringView rest = QStringView(line).sliced(spaces + 1);
    if (!rest.isEmpty() && rest.front() != u' ' && rest.front() != u'\n')
        return std::nullopt;
    bool isEmpty = true;
    for (const QChar character : rest.mid(1))
        isEmpty = isEmpty && (character == u' ' || character == u'\t');
    return Bullet{int(spaces), isEmpty};
}

void BulletNotesEditor::refresh()
{
    const QString text = mText.get();
    if (toPlainText() == text)
        return;
    showText(text);
    publishHeight();
}

// A text from outside starts a history of its own; showing it is no edit to write back.
void BulletNotesEditor::showText(const QString& text)
{
    document()->setUndoRedoEnabled(false);
    {
        const QSignalBlocker quiet(this);
        setPlainText(text);
    }
    restyle();
    document()->setUndoRedoEnabled(true);
}

double BulletNotesEditor::contentHeight() const
{
    const QMargins margins = viewportMargins();
    return document()->size().height() + margins.top() + margins.bottom();
}

// Ctrl+Tab leaves the notes forward and Ctrl+Shift+Tab back, as from any multi-line field.
bool BulletNotesEditor::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && (modifiers & Qt::ControlModifier) && !(modifiers & (Qt::AltModifier | Qt::MetaModifier))) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                // Past QTextEdit's own, which keeps the focus in an editable text.
                QWidget::focusNextPrevChild(key->key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
            return true;
        }
    }
    return QTextEdit::event(event);
}

// Every key edits inside an edit block of its own, so the restyle that follows joins it as one
// undo step; a run of typing, of Backspace or of Delete keeps joining the same step, as plain
// typing does.
void BulletNotesEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    const Run run = runOf(*event);
    const QTextCursor before = textCursor();
    const bool continues = run != Run::none && run == mRun.kind && !before.hasSelection() &&
                           before.position() == mRun.position && document()->availableUndoSteps() == mRun.steps;
    QTextCursor step(document());
    if (continues)
        step.joinPreviousEditBlock();
    else
        step.beginEditBlock();
    editByKey(event);
    step.endEditBlock();
    mRun = {run, textCursor().position(), document()->availableUndoSteps()};
}

void BulletNotesEditor::insertFromMimeData(const QMimeData* source)
{
    QTextCursor step(document());
    step.beginEditBlock();
    QTextEdit::insertFromMimeData(source);
    step.endEditBlock();
}

BulletNotesEditor::Run BulletNotesEditor::runOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers != Qt::NoModifier)
        return Run::none;
    if (event.key() == Qt::Key_Backspace)
        return Run::backspacing;
    if (event.key() == Qt::Key_Delete)
        return Run::deleting;
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint() ? Run::typing : Run::none;
}

void BulletNotesEditor::editByKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool commandHeld = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    bool handled = false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (commandHeld)
            break;
        handled = continueList();
        if (!handled && (modifiers & Qt::ShiftModifier)) {
            // Shift-Return would put a soft line break inside the line; notes only know line feeds.
            QKeyEvent plain(event->type(), event->key(), modifiers & ~Qt::ShiftModifier, event->text());
            QTextEdit::keyPressEvent(&plain);
            return;
        }
        break;
    case Qt::Key_Tab:
        if (modifiers == Qt::NoModifier)
            handled = indent();
        else if (modifiers == Qt::ShiftModifier)
            handled = outdent();
        break;
    case Qt::Key_Backtab:
        if ((modifiers & ~Qt::ShiftModifier) == Qt::NoModifier)
            handled = outdent();
        break;
    default: break;
    }
    if (handled) {
        event->accept();
        ensureCursorVisible();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void BulletNotesEditor::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    publishHeight();
}

// Return: a bullet with text continues on a new bullet of the same indent; an empty bullet ends
// the list and leaves its line empty. The line is the one where the selection starts.
bool BulletNotesEditor::continueList()
{
    QTextCursor cursor = textCursor();
    const QTextBlock line = document()->findBlock(cursor.selectionStart());
    const std::optional<Bullet> bullet = bulletLine(line.text());
    if (!bullet)
        return false;
    if (bullet->isEmpty) {
        cursor.setPosition(line.position());
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    } else {
        cursor.insertText(u'\n' + marker(bullet->indent));
    }
    setTextCursor(cursor);
    return true;
}

// Tab: two more spaces in front of a bullet, up to six.
bool BulletNotesEditor::indent()
{
    const QTextBlock line = document()->findBlock(textCursor().selectionStart());
    const std::optional<Bullet> bullet = bulletLine(line.text());
    if (!bullet)
        return false;
    if (bullet->indent < maximumIndent)
        QTextCursor(line).insertText(u"  "_s);
    return true;
}

// Shift-Tab: two spaces fewer, or from an indent below two the marker goes and the line is plain.
bool BulletNotesEditor::outdent()
{
    const QTextBlock line = document()->findBlock(textCursor().selectionStart());
    const std::optional<Bullet> bullet = bulletLine(line.text());
    if (!bullet)
        return false;
    QTextCursor cursor(line);
    if (bullet->indent >= 2) {
        cursor.setPosition(line.position() + 2, QTextCursor::KeepAnchor);
    } else {
        const int start = line.position() + bullet->indent;
        const bool spaced = line.text().mid(bullet->indent, 2) == u"- "_s;
        cursor.setPosition(start);
        cursor.setPosition(start + (spaced ? 2 : 1), QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
    return true;
}

void BulletNotesEditor::textEdited()
{
    if (mRestyling)
        return;
    mText.set(toPlainText());
    restyle();
    publishHeight();
}

bool BulletNotesEditor::applyScale()
{
    const double ws = mEnv.ws();
    const QFont wanted = TypeStyle::caption.font(ws);
    // Never more than the inset, so twelve lines always fit the well's cap.
    const int vertical = int(std::floor(textInset()));
    const int horizontal = int(std::lround((inset + linePadding) * ws));
    const QMargins margins(horizontal, vertical, horizontal, vertical);
    if (font() == wanted && viewportMargins() == margins)
        return false;
    setFont(wanted);
    setViewportMargins(margins);
    return true;
}

void BulletNotesEditor::applyColors()
{
    const Appearance appearance = mEnv.appearance();
    QPalette colors = palette();
    colors.setColor(QPalette::Text, Palette::textPrimary.resolve(appearance));
    colors.setColor(QPalette::PlaceholderText, Palette::textSecondary.resolve(appearance));
    colors.setColor(QPalette::Base, Qt::transparent);
    setPalette(colors);
}

// Gives every bullet its hanging indent and every other line none. The changes join the edit
// that called for them, so undoing that edit takes them back with it and restyling is never an
// undo step of its own; lines already styled are left alone, so an undo adds no step either.
// Joining needs the edit to be an edit block: a lone insertion or removal is not, which is why
// keys and pastes edit inside one.
void BulletNotesEditor::restyle()
{
    const QFontMetricsF metrics(font());
    QTextCursor cursor(document());
    bool editing = false;
    mRestyling = true;
    for (QTextBlock line = document()->begin(); line.isValid(); line = line.next()) {
        QTextBlockFormat wanted;
        if (const std::optional<Bullet> bullet = bulletLine(line.text())) {
            const double hang = metrics.horizontalAdvance(marker(bullet->indent));
            wanted.setLeftMargin(hang);
            wanted.setTextIndent(-hang);
        }
        if (line.blockFormat() == wanted)
            continue;
        if (!editing) {
            cursor.joinPreviousEditBlock();
            editing = true;
        }
        cursor.setPosition(line.position());
        cursor.setBlockFormat(wanted);
    }
    if (editing)
        cursor.endEditBlock();
    mRestyling = false;
}

void BulletNotesEditor::publishHeight()
{
    if (!mOnContentHeight)
        return;
    const double height = contentHeight();
    if (std::abs(height - mLastPublishedHeight) <= 0.5)
        return;
    mLastPublishedHeight = height;
    // On a later turn, so the host may lay itself out again in answer.
    QTimer::singleShot(0, this, [this, height] { mOnContentHeight(height); });
}

} // namespace corvane
