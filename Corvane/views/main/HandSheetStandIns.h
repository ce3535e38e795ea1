#pragma once

#include "Corvane/hands/HandEntrySetup.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include "Corvane/hands/HHImportBatch.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

class QAbstractButton;
class QLabel;
class QSpinBox;

namespace corvane {

class Executor;
class FileChooser;
class SpotSession;
class SpotStore;
class Theme;

// Stand-ins for the hand-history import and the manual hand setup until their own views land:
// the same inputs and actions, the least content.

// The hand-history import sheet, preloaded with a file or folder when given one: "Choose…"
// reads a file or a folder's exports off the GUI thread, "Import" imports the first selection
// into the folder named after the first hand, and the label tells what happened.
class HHImportSheet final : public QDialog {
    Q_OBJECT

public:
    // Without an executor files are read on the calling thread; without a chooser "Choose…" is
    // off.
    HHImportSheet(std::optional<QUrl> preloadURL, SpotStore& store, Executor* executor, FileChooser* files,
                  QWidget* parent = nullptr);

    const std::optional<QUrl>& preloadURL() const { return mPreloadURL; }
    QAbstractButton* chooseButton() const { return mChoose; }
    QAbstractButton* importButton() const { return mImport; }
    QLabel* statusLabel() const { return mStatus; }
    // The folder the hands go into: the first hand's game and day.
    const std::string& folderName() const { return mFolderName; }

    // Reads the file, or the ".txt" files directly inside the folder.
    void load(const QString& path);

private:
    void landed(const HHImportBatch::Intake& intake);
    void startImport();

    std::optional<QUrl> mPreloadURL;
    SpotStore& mStore;
    Executor* mExecutor;
    FileChooser* mFiles;
    QLabel* mStatus = nullptr;
    QAbstractButton* mChoose = nullptr;
    QAbstractButton* mImport = nullptr;
    std::vector<ParsedHand> mHands;
    std::set<std::string> mSelection;
    std::string mFolderName;
    std::string mSourceFileName;
    std::map<std::string, std::string> mSourceFiles;
    bool mImporting = false;
};

// The manual hand setup: the table size, then Start with the other fields at their defaults.
class HandEntrySetupSheet final : public QDialog {
    Q_OBJECT

public:
    static constexpr int fewestHanded = 2;
    static constexpr int mostHanded = 9;

    HandEntrySetupSheet(int initialHanded, std::function<void(const HandEntrySetup::Setup&)> onStart,
                        QWidget* parent = nullptr);

    QSpinBox* handed() const { return mHanded; }
    QAbstractButton* startButton() const { return mStart; }

private:
    QSpinBox* mHanded = nullptr;
    QAbstractButton* mStart = nullptr;
};

// A dropped hand history: nothing without a URL or when it holds no file; otherwise, on the next
// turn of the event loop, post runs with the URL when posting is asked for.
void handleDroppedURLs(const std::optional<QUrl>& url, bool posting, std::function<void(const QUrl&)> post);

} // namespace corvane
