#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QWidget;

namespace corvane {

// One file dialog: whether it opens or saves, its title, the files it offers and, for a save,
// the name it starts with.
struct FileChoice {
    enum class Mode : std::uint8_t { open, save };

    Mode mode;
    QString title;
    QStringList nameFilters; // "Range files (*.crange)"
    // The extension a saved name gets when it has none; empty for opens.
    QString defaultSuffix;
    QString suggestedName;

    bool operator==(const FileChoice&) const = default;
};

// The dialogs of Import Range…, Export Range… and Import Hand History….
namespace FileChoices {

FileChoice rangeFileToOpen();
// suggestedName: the file name the dialog starts with; ".crange" is added.
FileChoice rangeFileToSave(const QString& suggestedName);
FileChoice handHistory();

// The path a save writes: the chosen one, with the default suffix added when the name has no
// suffix and no file of the suffixed name is there (the dialog confirmed only the name chosen).
QString savedPath(const FileChoice& choice, const QString& chosen);

} // namespace FileChoices

// The file dialogs the views open. A dialog belongs to a window and leaves its event loop
// running; chosen gets the chosen file's local path and is not called when the user cancels
// or the window goes first. Callers only read or write the path they get, never run it.
class FileChooser {
public:
    using Chosen = std::function<void(const QString& path)>;

    virtual ~FileChooser() = default;
    virtual void choose(QWidget& window, const FileChoice& choice, Chosen chosen) = 0;
};

// The desktop's own file chooser where it works, Qt's own dialog otherwise.
class DesktopFileChooser final : public FileChooser {
public:
    // desktopDialogsWork is asked at each dialog (DesktopPortal::desktopDialogsWork).
    explicit DesktopFileChooser(std::function<bool()> desktopDialogsWork);

    void choose(QWidget& window, const FileChoice& choice, Chosen chosen) override;

private:
    std::function<bool()> mDesktopDialogsWork;
};

} // namespace corvane
