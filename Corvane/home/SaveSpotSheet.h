#pragma once

#include "Corvane/home/SaveSheetName.h"
#include "CorvaneCore/base/Uuid.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

class Preferences;
class SpotSession;
class SpotStore;

// The Save Spot sheet's model: the name, folder and tags a draft (or an unnamed spot) is saved
// with. Nothing reaches the library before save(); the tags and the folder are edited here
// only, so a cancelled sheet changes nothing. GUI thread only.
class SaveSpotSheet final : public QObject {
    Q_OBJECT

public:
    // A choice of the Folder pop-up; no id is "None".
    struct FolderChoice {
        std::optional<Uuid> id;
        QString name;
        bool operator==(const FolderChoice&) const = default;
    };

    // Starts from the spot as it stands: its name, and for a stored spot its tags and the
    // folder it is in, when that folder still exists. defaults holds the tag lists.
    SaveSpotSheet(SpotSession& session, SpotStore& store, Preferences& defaults, QObject* parent = nullptr);

    const SaveSheetName& name() const { return mName; }
    void setNameText(const QString& text);
    const std::optional<Uuid>& folderID() const { return mFolderID; }
    void setFolderID(const std::optional<Uuid>& id);
    const QStringList& tags() const { return mTags; }
    const QString& tagDraft() const { return mTagDraft; }
    void setTagDraft(const QString& text);
    // "None", then the library's folders in their order; fixed while the sheet is open.
    const std::vector<FolderChoice>& folders() const { return mFolders; }
    SpotSession& session() const { return mSession; }

    // Whether the tag field holds nothing but white space.
    bool tagDraftIsBlank() const;
    // The draft becomes a tag, cleaned as stored tags are; the field empties.
    void commitTagDraft();
    // Drops the tag, ignoring case and blanks around it.
    void removeTag(const QString& tag);

    // Names, files and tags the spot in one write. False when the name is refused (the
    // problem is set) or the write failed (everything is as it was; the band says why).
    bool save();

signals:
    void changed();

private:
    SpotSession& mSession;
    SpotStore& mStore;
    Preferences& mDefaults;
    SaveSheetName mName;
    std::optional<Uuid> mFolderID;
    QStringList mTags;
    QString mTagDraft;
    std::vector<FolderChoice> mFolders;
};

// What the Save Spot command did with the spot in front.
struct SaveSpotCommandResult {
    enum class Kind : std::uint8_t {
        nothingToSave, // no spot in front: the window beeps
        saved,         // a named spot was written: the window toasts message
        writeFailed,   // the write failed: the band says so
        showSheet,     // a draft or an unnamed spot: the Save Spot sheet is raised
    };

    Kind kind = Kind::nothingToSave;
    // The toast's text after a save ("Saved “Name”"); it tells what happened.
    QString message;

    bool operator==(const SaveSpotCommandResult&) const = default;
};

// A named saved spot is written at once; a draft or an unnamed one needs the sheet.
SaveSpotCommandResult saveSpotCommand(SpotSession* active, SpotStore& store);

// The hover help of the workspace's Save Spot button: "Save this spot (Ctrl+S)".
QString saveSpotHelp();

// "Saved “Name”": the toast of a spot or range saved under a name.
QString savedToast(const QString& name);

} // namespace corvane
