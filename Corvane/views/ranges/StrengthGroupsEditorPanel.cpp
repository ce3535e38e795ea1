/*
 * Shows the strength groups editor as a frameless, application-modal dialog whose window is larger
 * than its visible surface by the room its shadow needs. placement works in terms of the surface
 * alone, and center shifts the result by that room to get the window's position. While the panel
 * is shown, its editor's undo manager is registered with the UndoCenter as the pane; hiding or
 * destroying the panel takes it out again. open ties these steps together and leaves the panel to
 * delete itself when finished.
 */
#include "Corvane/views/ranges/StrengthGroupsEditorPanel.h"

#include "Corvane/components/design/LiftedSurface.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Shadow.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/ranges/StrengthGroupsEditor.h"
#include "Corvane/spots/UndoCenter.h"
#include "Corvane/views/ranges/StrengthGroupsEditorView.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane::StrengthGroupsEditorPanel {

namespace {

constexpr double cornerRadius = 12;

QScreen* screenOf(const QWidget* window)
{
    return window ? window->screen() : nullptr;
}

} // namespace

// Centres on the settings window if there is one, else on the available area, else falls back to
// the origin. Only the first case needs clamping to the screen.
QRect placement(const std::optional<QRectF>& settingsFrame, const std::optional<QRect>& available, QSize size)
{
    const int width = size.width();
    const int height = size.height();
    if (!settingsFrame) {
        if (!available)
            return {QPoint(0, 0), size};
        return {QPoint(available->x() + (available->width() - width) / 2,
                       available->y() + (available->height() - height) / 2),
                size};
    }
    // With a screen area from (0, 0) of 1000 by 800, a panel of 400 by 300 and a settings centre
    // at (950, 400), x starts at 750 and is pulled back to 600, while y stays at 250.
    int x = int(std::round(settingsFrame->center().x() - width * 0.5));
    int y = int(std::round(settingsFrame->center().y() - height * 0.5));
    if (available) {
        // Qt's y points down: where the panel does not fit, the top edge stays inside.
        x = std::max(available->x(), std::min(available->x() + available->width() - width, x));
        y = std::max(available->y(), std::min(available->y() + available->height() - height, y));
    }
    return {QPoint(x, y), size};
}

Panel::Panel(Preferences& defaults, const Theme& theme, UndoCenter& undo, QWidget* settingsWindow)
    : QDialog(settingsWindow, Qt::Dialog | Qt::FramelessWindowHint), mUndo(undo), mTheme(theme),
      mSettingsWindow(settingsWindow), mEditor(std::make_unique<StrengthGroupsEditor>(defaults))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(u"Edit Strength Groups"_s);
    setAccessibleName(u"Edit Strength Groups"_s);
    const QMarginsF room = LiftedSurface::margins(Shadow::floating());
    // Rounded up, because a fraction of a pixel cut off would clip the shadow's edge.
    mShadowRoom = QMargins(int(std::ceil(room.left())), int(std::ceil(room.top())), int(std::ceil(room.right())),
                           int(std::ceil(room.bottom())));
    setFixedSize(surfaceSize.grownBy(mShadowRoom));

    mView = new StrengthGroupsEditorView(
        *mEditor, [this] { done(QDialog::Accepted); }, theme, this);
    mView->setGeometry(QRect(QPoint(mShadowRoom.left(), mShadowRoom.top()), surfaceSize));
    new UndoKeyEquivalents(undo, this);
    connect(mEditor.get(), &StrengthGroupsEditor::strokeWillBegin, this,
            [this] { mUndo.paneStrokeWillBegin(&mEditor->undoManager()); });
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

Panel::~Panel()
{
    // The view reads the editor to the end, so it goes first.
    delete mView;
    // Needed besides hideEvent: once this destructor has run, a hide from the base class no longer
    // reaches the override. It also has to happen before mEditor, the source of the undo manager,
    // is destroyed.
    if (mUndo.paneWindow() == this)
        mUndo.setPane(nullptr, nullptr);
}

// The inverse of the shift in center: adds the shadow room back to the window's corner.
QRect Panel::surfaceGeometry() const
{
    return {geometry().topLeft() + QPoint(mShadowRoom.left(), mShadowRoom.top()), surfaceSize};
}

void Panel::center()
{
    // Tries the settings window's screen, then the panel's own, then the primary one; with none,
    // placement gets no area to clamp to.
    const QScreen* screen = screenOf(mSettingsWindow);
    if (!screen)
        screen = this->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const std::optional<QRect> available = screen ? std::optional(screen->availableGeometry()) : std::nullopt;
    const std::optional<QRectF> frame =
        mSettingsWindow ? std::optional(QRectF(mSettingsWindow->frameGeometry())) : std::nullopt;
    const QRect surface = placement(frame, available);
    // With a shadow room of 20 left and 12 above, a surface at (300, 200) puts the window at (280,
    // 188).
    move(surface.topLeft() - QPoint(mShadowRoom.left(), mShadowRoom.top()));
}

void Panel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(mShadowRoom.left(), mShadowRoom.top()), QSizeF(surfaceSize)), cornerRadius,
                         cornerRadius);
    const Appearance appearance = mTheme.appearance();
    LiftedSurface::paint(painter, shape, Palette::windowBackground.resolve(appearance), Shadow::floating(), appearance);
}

void Panel::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    mUndo.setPane(&mEditor->undoManager(), this);
}

void Panel::hideEvent(QHideEvent* event)
{
    // Another window may have become the pane since, and its registration must stay.
    if (mUndo.paneWindow() == this)
        mUndo.setPane(nullptr, nullptr);
    QDialog::hideEvent(event);
}

// The caller gets a pointer it does not own: it becomes invalid after finished, once deleteLater
// has run.
Panel* open(QWidget* over, Preferences& defaults, const Theme& theme, UndoCenter& undo)
{
    auto* panel = new Panel(defaults, theme, undo, over);
    QObject::connect(panel, &QDialog::finished, panel, &QObject::deleteLater);
    panel->center();
    // Shown from the event loop, after open has returned. With the panel as context, the call is
    // dropped if the panel is destroyed first.
    QTimer::singleShot(0, panel, [panel] {
        panel->show();
        panel->raise();
        panel->activateWindow();
    });
    return panel;
}

} // namespace corvane::StrengthGroupsEditorPanel
