/*
 * Draws a rounded well behind a bullet notes editor and sizes both from the text height the editor
 * reports. A new height is stored by updateContentHeight(), which asks the parent for a new layout
 * and places the editor again. Painting and placing both take their rectangle from wellRect(), so
 * the editor stays over the well whether it follows its text or fills the block.
 */
#include "Corvane/views/analysis/NotesBlockView.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/analysis/BulletNotesEditor.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

// The binding holds the session weakly: once it is gone, reads give an empty text and writes are
// dropped. The signal is connected in the body because the delegated constructor creates mEditor.
NotesBlockView::NotesBlockView(SpotSession& session, const Theme& theme, QWidget* parent)
    : NotesBlockView({[spot = QPointer<SpotSession>(&session)] { return spot ? spot->notes() : QString(); },
                      [spot = QPointer<SpotSession>(&session)](const QString& text) {
                          if (spot)
                              spot->setNotes(text);
                      }},
                     theme, parent)
{
    connect(&session, &SpotSession::notesChanged, mEditor, &BulletNotesEditor::refresh);
}

NotesBlockView::NotesBlockView(Binding<QString> notes, const Theme& theme, QWidget* parent)
    : QWidget(parent), mEnv(this, theme)
{
    mEditor = new BulletNotesEditor(
        std::move(notes), [this](double height) { updateContentHeight(height); }, theme, this);
    mEditor->setPlaceholderText(placeholderText());
    setFocusProxy(mEditor);

    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { place(); });
}

QString NotesBlockView::placeholderText()
{
    return u"Notes for this spot"_s;
}

void NotesBlockView::setFills(bool fills)
{
    if (fills == mFills)
        return;
    mFills = fills;
    // An expanding content takes all the height its block is given.
    setSizePolicy(QSizePolicy::Preferred, fills ? QSizePolicy::Expanding : QSizePolicy::Preferred);
    // The well's rectangle depends on mFills, and the new policy need not bring a resize that
    // would place it.
    place();
}

void NotesBlockView::updateContentHeight(double height)
{
    // Differences this small would only cause needless layout passes.
    if (std::abs(height - mContentHeight) <= 0.5)
        return;
    mContentHeight = height;
    updateGeometry();
    place();
}

double NotesBlockView::lineHeight() const
{
    return BulletNotesEditor::lineHeight(mEnv.ws());
}

double NotesBlockView::wellHeight() const
{
    return wellHeight(mContentHeight, lineHeight(), mEnv.ws());
}

// With a scale of 1 and 18-high lines the cap is 216 plus two insets: a text height of 40 gives
// 76, 100.2 gives 101, and 500 gives the cap.
double NotesBlockView::wellHeight(double contentHeight, double lineHeight, double ws)
{
    const double minimum = minimumHeight * ws;
    if (!(std::isfinite(contentHeight) && contentHeight > 0))
        return minimum;
    // Without a usable line height the cap falls to the minimum, so the well cannot grow.
    const double cap = std::isfinite(lineHeight) && lineHeight > 0
                           ? std::max(minimum, shownLines * lineHeight + 2 * BulletNotesEditor::inset * ws)
                           : minimum;
    return std::min(cap, std::max(minimum, std::ceil(contentHeight)));
}

QSize NotesBlockView::sizeHint() const
{
    return {int(std::ceil(minimumHeight * mEnv.ws())), heightForWidth(-1)};
}

QSize NotesBlockView::minimumSizeHint() const
{
    return sizeHint();
}

// The width is ignored: the height follows the editor's last report, so a new width changes it
// only through a new report.
int NotesBlockView::heightForWidth(int) const
{
    return int(std::ceil(topPadding * mEnv.ws() + wellHeight()));
}

QRectF NotesBlockView::wellRect() const
{
    const double top = topPadding * mEnv.ws();
    // A block shorter than its top padding would otherwise give a negative height.
    const double height = mFills ? std::max(0.0, this->height() - top) : wellHeight();
    return {0, top, double(width()), height};
}

void NotesBlockView::place()
{
    const QRectF well = wellRect();
    mEditor->setGeometry(int(std::lround(well.left())), int(std::lround(well.top())), int(std::lround(well.width())),
                         int(std::lround(well.height())));
    update();
}

void NotesBlockView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = cornerRadius * mEnv.ws();
    QPainterPath well;
    well.addRoundedRect(wellRect(), radius, radius);
    painter.fillPath(well, Palette::surfaceSunken.resolve(mEnv.appearance()));
}

void NotesBlockView::resizeEvent(QResizeEvent*)
{
    // The editor is in no layout, so each resize has to place it by hand.
    place();
}

} // namespace corvane
