#pragma once

#include <QObject>
#include <QString>

#include <map>

namespace corvane {

class Preferences;

// Which workspace blocks are visible and which are folded, kept in step with the preferences
// that hold them. A flag is changed by writing its preference (setVisible and setFolded do
// that); a change made to the preferences by anyone reaches the maps one event-loop turn
// later, and a map is published only when one of its flags really changed. The application
// makes one over its preferences domain and hands it to whoever shows or changes the blocks.
class BlockVisibility final : public QObject {
    Q_OBJECT

public:
    // Block key to flag, for all nine blocks.
    using Flags = std::map<QString, bool>;

    // Loads both maps from store and follows its changes; store must outlive the model.
    explicit BlockVisibility(Preferences& store, QObject* parent = nullptr);

    const Flags& visible() const { return mVisible; }
    const Flags& folded() const { return mFolded; }

    // True for a key that is no block key.
    bool isVisible(const QString& key) const;
    // False for a key that is no block key.
    bool isFolded(const QString& key) const;

    // Stores a block's flag and reloads at once; other keys are left alone.
    void setVisible(const QString& key, bool visible);
    void setFolded(const QString& key, bool folded);

    // Re-reads both maps and publishes each one that changed.
    void reload();

    // Where the flags are kept; a view's binding may write a key the table does not know.
    Preferences& store() const { return mStore; }

signals:
    void visibleChanged(const corvane::BlockVisibility::Flags& visible);
    void foldedChanged(const corvane::BlockVisibility::Flags& folded);

private:
    Flags loadVisible() const;
    Flags loadFolded() const;
    void preferenceChanged(const QString& key);

    Preferences& mStore;
    Flags mVisible;
    Flags mFolded;
    bool mReloadQueued = false;
};

} // namespace corvane
