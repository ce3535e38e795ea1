#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

namespace corvane {

class MacTextField;
class PopUpButton;
class SaveSheetFrame;
class SaveSheetRow;
class SaveSpotSheet;
class TagToken;
class Theme;

// The Save Spot sheet: Name, Folder and Tags over its model, which it owns. Save is the
// default button only while the tag field is empty; with a tag typed, Return in the field
// makes it a chip. After a save that went through, onSaved runs and the panel closes.
class SaveSpotSheetView final : public QWidget {
    Q_OBJECT

public:
    SaveSpotSheetView(SaveSpotSheet* model, std::function<void()> onSaved, const Theme& theme,
                      QWidget* parent = nullptr);

    SaveSpotSheet& model() const { return *mModel; }
    SaveSheetFrame* frame() const { return mFrame; }
    MacTextField* nameField() const { return mName; }
    PopUpButton* folderButton() const { return mFolder; }
    MacTextField* tagField() const { return mTagField; }
    const std::vector<TagToken*>& chips() const { return mChips; }
    SaveSheetRow* nameRow() const { return mNameRow; }
    SaveSheetRow* folderRow() const { return mFolderRow; }
    SaveSheetRow* tagsRow() const { return mTagsRow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sync();
    void rebuildChips();
    void save();

    SaveSpotSheet* mModel;
    std::function<void()> mOnSaved;
    const Theme& mTheme;
    SaveSheetFrame* mFrame = nullptr;
    MacTextField* mName = nullptr;
    PopUpButton* mFolder = nullptr;
    QWidget* mTags = nullptr;
    QWidget* mChipRow = nullptr;
    MacTextField* mTagField = nullptr;
    SaveSheetRow* mNameRow = nullptr;
    SaveSheetRow* mFolderRow = nullptr;
    SaveSheetRow* mTagsRow = nullptr;
    std::vector<TagToken*> mChips;
    QStringList mShownTags;
};

} // namespace corvane
