/*
 * Lays out name, folder and tag rows in the shared save frame, with each control bound to the
 * model by a getter and a setter. Edits go into the model, whose change signal runs sync; sync
 * refreshes the controls, the name's error and the state of Save, and rebuilds the chips when the
 * tag list differs from the one shown. An event filter on the tag editor sees Return before the
 * editor does. Save asks the model first, and only success leads to the callback and the closing
 * of the panel.
 */
#include "Corvane/views/main/SaveSpotSheetView.h"

#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/home/SaveSpotSheet.h"
#include "Corvane/views/analysis/FlowLayouts.h"
#include "Corvane/views/home/SpotTagEditor.h"
#include "Corvane/views/main/SaveSheetFrame.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane {

SaveSpotSheetView::SaveSpotSheetView(SaveSpotSheet* model, std::function<void()> onSaved, const Theme& theme,
                                     QWidget* parent)
    : QWidget(parent), mModel(model), mOnSaved(std::move(onSaved)), mTheme(theme)
{
    mModel->setParent(this);
    setAccessibleName(u"Save Spot"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mFrame = new SaveSheetFrame(
        u"Save Spot"_s, [this] { save(); }, theme, this);
    layout->addWidget(mFrame);

    mName = new MacTextField(
        {[this] { return mModel->name().text(); }, [this](const QString& text) { mModel->setNameText(text); }},
        saveSheetFieldSpec(u"Name"_s, std::nullopt, std::nullopt), theme);
    mNameRow = new SaveSheetRow(u"Name"_s, mName, true, theme, mFrame);
    mFrame->rows()->addWidget(mNameRow);

    std::vector<PopUpButton::Choice<std::optional<Uuid>>> choices;
    // The folder list is read once, while the sheet is built; later syncs refresh the button
    // without reading it again.
    for (const SaveSpotSheet::FolderChoice& choice : mModel->folders())
        choices.push_back({choice.id, choice.name, std::nullopt});
    mFolder = new PopUpButton(
        std::move(choices),
        Binding<std::optional<Uuid>>{[this] { return mModel->folderID(); },
                                     [this](const std::optional<Uuid>& id) { mModel->setFolderID(id); }},
        {u"Folder"_s, MacControlSize::regular, false, true, std::nullopt, std::nullopt}, theme);
    mFolder->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    mFolderRow = new SaveSheetRow(u"Folder"_s, mFolder, false, theme, mFrame);
    mFrame->rows()->addWidget(mFolderRow);

    // Has no parent yet: the row made further down adopts it.
    mTags = new QWidget;
    auto* tags = new QVBoxLayout(mTags);
    tags->setContentsMargins(0, 0, 0, 0);
    tags->setSpacing(6);
    mTagField = new MacTextField(
        {[this] { return mModel->tagDraft(); }, [this](const QString& text) { mModel->setTagDraft(text); }},
        saveSheetFieldSpec(u"Add a tag"_s, u"Add a tag"_s, std::nullopt), theme, mTags);
    mTagField->editor()->installEventFilter(this);
    tags->addWidget(mTagField);
    mTagsRow = new SaveSheetRow(u"Tags"_s, mTags, true, theme, mFrame);
    mTagsRow->setLineHeight(mTagField->sizeHint().height());
    mFrame->rows()->addWidget(mTagsRow);

    // Tab goes down the rows, then to the buttons.
    setTabOrder(mName->editor(), mFolder);
    setTabOrder(mFolder, mTagField->editor());
    setTabOrder(mTagField->editor(), mFrame->cancelButton());
    setTabOrder(mFrame->cancelButton(), mFrame->saveButton());
    connect(mModel, &SaveSpotSheet::changed, this, &SaveSpotSheetView::sync);
    // Comes last because a model that starts with tags gets its chips here, and their removers are
    // threaded into the tab order set above.
    sync();
}

bool SaveSpotSheetView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mTagField->editor() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // With a blank draft the key passes on, so Return can press Save, which is the default
        // button just then.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !mModel->tagDraftIsBlank()) {
            mModel->commitTagDraft();
            // The commit can blank the draft and so make Save the default. Swallowing the key
            // keeps the same press from also saving.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SaveSpotSheetView::sync()
{
    const std::optional<QString>& problem = mModel->name().problem();
    mName->setSpec(saveSheetFieldSpec(u"Name"_s, std::nullopt, problem));
    mName->refresh();
    mTagField->refresh();
    mFolder->refresh();
    mFrame->setSave(!problem, problem, mModel->tagDraftIsBlank());
    // Other changes, such as typing a name, leave the chips and any focus on them alone.
    if (mModel->tags() != mShownTags)
        rebuildChips();
}

void SaveSpotSheetView::rebuildChips()
{
    mShownTags = mModel->tags();
    delete mChipRow;
    mChipRow = nullptr;
    // The chips were children of the deleted row, so these bare pointers must go with it.
    mChips.clear();
    // Without tags no order is set: Qt takes destroyed widgets out of the focus chain, which
    // leaves the folder leading to the tag field.
    if (!mShownTags.isEmpty()) {
        mChipRow = new QWidget(mTags);
        // The chips wrap within 296, which is 420 − 2 × 20 − 72 − 12.
        auto* flow = new FlowLayoutLite(mChipRow);
        flow->setGap(5);
        for (const QString& tag : mShownTags) {
            // The tag is captured by value, since the loop's reference points into a list that the
            // next rebuild replaces.
            auto* chip = new TagToken(
                tag, [this, tag] { mModel->removeTag(tag); }, mTheme, mChipRow);
            flow->addWidget(chip);
            mChips.push_back(chip);
        }
        // The sheet takes its height from the rows' size hints: the chip row asks for every line
        // its chips wrap onto at the row's width, so none hides behind the tag field.
        mChipRow->setFixedHeight(flow->heightForWidth(SaveSheetRow::fillWidth));
        // Index 0 puts the chips above the tag field.
        static_cast<QVBoxLayout*>(mTags->layout())->insertWidget(0, mChipRow);
        // At once, not on the layout's next turn, so a Tab right away reaches the chips.
        mChipRow->show();
        // The chips' removers come after the folder and before the tag field.
        QWidget* previous = mFolder;
        // With chips a and b the order becomes folder, a's remover, b's remover; a chip without a
        // remover is skipped.
        for (TagToken* chip : mChips)
            if (QWidget* remover = chip->removeButton()) {
                setTabOrder(previous, remover);
                previous = remover;
            }
        setTabOrder(previous, mTagField->editor());
    }
    // The row's label belongs beside the first line of the stack, which is the first chip if there
    // is one and the tag field if not.
    mTagsRow->setLineHeight(mChips.empty() ? mTagField->sizeHint().height() : mChips.front()->sizeHint().height());
}

void SaveSpotSheetView::save()
{
    // A save that fails leaves the sheet open with its entries.
    if (!mModel->save())
        return;
    if (mOnSaved)
        mOnSaved();
    InWindowPanelClose::of(this).action();
}

} // namespace corvane
