/*
 * Builds the common skeleton of the save sheets and the labelled rows that go into it. The frame
 * stacks a title, an empty layout for the sheet's rows, and the two buttons. Save just calls the
 * function given at construction, so checking and saving stay with the sheet, which sets the
 * button's state through setSave.
 */
#include "Corvane/views/main/SaveSheetFrame.h"

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/ThemedText.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane {

MacTextField::Spec saveSheetFieldSpec(const QString& label, const std::optional<QString>& prompt,
                                      const std::optional<QString>& error)
{
    // The ring is derived from the error, so the two can't disagree.
    return {.label = label, .prompt = prompt, .error = error, .ringsError = error.has_value()};
}

SaveSheetFrame::SaveSheetFrame(const QString& title, std::function<void()> onSave, const Theme& theme, QWidget* parent)
    : QWidget(parent)
{
    // Scale 1 for everything inside, whatever the window's zoom.
    new WorkspaceContext(this);
    setAccessibleName(title);
    setFixedWidth(sheetWidth);
    auto* column = new QVBoxLayout(this);
    // 420 less 20 on each side leaves 380 for the rows.
    column->setContentsMargins(sideMargin, 18, sideMargin, 18);
    column->setSpacing(12);
    mTitle = themedText(title, TypeStyle::bodyStrong, Palette::textPrimary, theme, this);
    column->addWidget(mTitle);
    mRows = new QVBoxLayout;
    mRows->setContentsMargins(0, 0, 0, 0);
    mRows->setSpacing(12);
    column->addLayout(mRows);

    auto* buttons = new QHBoxLayout;
    // The 4 on top adds to the column's spacing of 12, so the buttons stand 16 below the rows.
    buttons->setContentsMargins(0, 4, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    // The close action is looked up at the click, since the frame may not be in a panel yet while
    // it is built.
    mCancel = new PushButton(
        {u"Cancel"_s, MacControlSize::regular, false, true, false, std::nullopt, std::nullopt, std::nullopt},
        [this] { InWindowPanelClose::of(this).action(); }, theme, this);
    buttons->addWidget(mCancel, 0, Qt::AlignVCenter);
    mSave = new PushButton(
        {u"Save"_s, MacControlSize::regular, true, true, false, std::nullopt, std::nullopt, std::nullopt},
        std::move(onSave), theme, this);
    buttons->addWidget(mSave, 0, Qt::AlignVCenter);
    column->addLayout(buttons);
    new OpensOnFieldModifier(this);
}

void SaveSheetFrame::setSave(bool enabled, const std::optional<QString>& whyNot, bool isDefault)
{
    // Starts from the current spec, so the title, size and other settings survive the change.
    PushButton::Spec spec = mSave->spec();
    spec.isEnabled = enabled;
    spec.whyDisabled = whyNot;
    spec.isDefault = isDefault;
    mSave->setSpec(std::move(spec));
}

SaveSheetRow::SaveSheetRow(const QString& label, QWidget* control, bool fills, const Theme& theme, QWidget* parent)
    : QWidget(parent), mControl(control)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);
    mLabel = themedText(label, TypeStyle::control, Palette::textSecondary, theme, this);
    mLabel->setFixedWidth(labelWidth);
    mLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(mLabel, 0, Qt::AlignTop);
    control->setParent(this);
    // With no horizontal alignment the control stretches over its cell; AlignLeft keeps it at its
    // own width.
    row->addWidget(control, 1, fills ? Qt::AlignTop : Qt::AlignTop | Qt::AlignLeft);
    setLineHeight(control->sizeHint().height());
}

void SaveSheetRow::setLineHeight(int height)
{
    // Never lower than the font needs: a control 14 high with a font 17 high gives a label of 17.
    mLabel->setFixedHeight(std::max(height, mLabel->fontMetrics().height()));
}

} // namespace corvane
