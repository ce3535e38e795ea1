/*
 * Puts one name field and an explanatory line into the shared save frame and keeps the field in
 * step with the model. Typing goes through the field's binding into the model, and the model's
 * change signal runs sync, which rewrites the error and the state of Save. Save asks the model
 * first, and only a returned text leads to the callback and the closing of the panel.
 */
#include "Corvane/views/main/SaveRangeSheetView.h"

#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/ThemedText.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/home/SaveRangeSheet.h"
#include "Corvane/views/main/SaveSheetFrame.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane {

SaveRangeSheetView::SaveRangeSheetView(SaveRangeSheet* model, std::function<void(const QString&)> onSaved,
                                       const Theme& theme, QWidget* parent)
    : QWidget(parent), mModel(model), mOnSaved(std::move(onSaved))
{
    mModel->setParent(this);
    setAccessibleName(u"Save Range"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mFrame = new SaveSheetFrame(
        u"Save Range"_s, [this] { save(); }, theme, this);
    layout->addWidget(mFrame);

    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    mName = new MacTextField(
        {[this] { return mModel->name().text(); }, [this](const QString& text) { mModel->setNameText(text); }},
        saveSheetFieldSpec(u"Name"_s, std::nullopt, std::nullopt), theme);
    mNameRow = new SaveSheetRow(u"Name"_s, mName, true, theme, mFrame);
    rows->addWidget(mNameRow);
    mLine = themedText(mModel->line(), TypeStyle::caption, Palette::textSecondary, theme, mFrame);
    mLine->setWordWrap(true);
    // Indents the line by 72 + 12 = 84, so it starts under the field and not under the label.
    mLine->setContentsMargins(SaveSheetRow::labelWidth + SaveSheetRow::gap, 0, 0, 0);
    rows->addWidget(mLine);
    mFrame->rows()->addLayout(rows);

    setTabOrder(mName->editor(), mFrame->cancelButton());
    setTabOrder(mFrame->cancelButton(), mFrame->saveButton());
    connect(mModel, &SaveRangeSheet::changed, this, &SaveRangeSheetView::sync);
    // The signal reports later changes only, so the starting state is applied by hand.
    sync();
}

void SaveRangeSheetView::sync()
{
    const std::optional<QString>& problem = mModel->name().problem();
    mName->setSpec(saveSheetFieldSpec(u"Name"_s, std::nullopt, problem));
    mName->refresh();
    // The name's problem both disables Save and explains why.
    mFrame->setSave(!problem, problem, true);
}

void SaveRangeSheetView::save()
{
    const std::optional<QString> toast = mModel->save();
    // No text means nothing was saved, so the sheet stays open.
    if (!toast)
        return;
    if (mOnSaved)
        mOnSaved(*toast);
    InWindowPanelClose::of(this).action();
}

} // namespace corvane
