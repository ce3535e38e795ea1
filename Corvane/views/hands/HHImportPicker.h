#pragma once

#include "Corvane/app/ToastSpec.h"
#include "Corvane/hands/HHPickerFilter.h"
#include "CorvanePersistence/handhistory/SessionParse.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace corvane {

class HHImportService;
class MacTextField;
class SpotStore;
class Theme;

// The import sheet's pick stage: the parsed hands to pick from and the folder they go into.
// A landing resets the filter, names the folder after the first hand's game and day, marks the
// hands that folder already holds and picks every shown hand but those.
class HHImportPicker final : public QWidget {
    Q_OBJECT

public:
    struct Services {
        SpotStore& store;
        HHImportService& imports;
        const Theme& theme;
        // Shows a toast on the sheet.
        std::function<void(const ToastSpec&)> toast;
    };

    explicit HHImportPicker(Services services, QWidget* parent = nullptr);

    // Shows the hands of a pick landing.
    void land(const SessionParse& parse, std::string sourceFileName, std::map<std::string, std::string> sourceFiles);

    // "<game> · Mar 5" of the first hand (UTC); "" without hands.
    static QString defaultFolderName(const SessionParse& parse);

    const HHPickerFilter& filter() const { return mFilter; }
    const std::set<std::string>& selection() const { return mSelection; }
    const QString& folderName() const { return mFolderName; }
    const std::optional<QString>& folderComplaint() const { return mFolderComplaint; }
    const std::set<std::string>& duplicates() const { return mDuplicates; }

    MacTextField* folderField() const { return mFolderField; }

private:
    void folderNameChanged();

    SpotStore& mStore;
    HHImportService& mImports;
    const Theme& mTheme;
    std::function<void(const ToastSpec&)> mToast;

    std::optional<SessionParse> mParse;
    std::string mSourceFileName;
    std::map<std::string, std::string> mSourceFiles;
    HHPickerFilter mFilter;
    std::set<std::string> mSelection;
    QString mFolderName;
    std::optional<QString> mFolderComplaint;
    std::set<std::string> mDuplicates;

    MacTextField* mFolderField = nullptr;
};

} // namespace corvane
