#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QObject>
#include <QPointer>
#include <QString>
// clang-format on

#include "Corvane/analysis/AnalysisTree.h"

#include <set>
#include <string>
#include <vector>

namespace corvane {

class Preferences;
class SpotOverrideCarrier;
class SpotSession;

// The Analysis tree of one open spot and the fold ids it lists. Both are built again when the
// spot publishes a result, when its overrides change and when an Analysis preference or the
// strength groups change, never on a paint; the two builds share their sums. GUI thread only;
// the preferences must outlive it, and once the session is gone it keeps its last tree.
class SpotAnalysisTree final : public QObject {
    Q_OBJECT

public:
    SpotAnalysisTree(SpotSession& session, Preferences& defaults, QObject* parent = nullptr);

    const AnalysisTree& tree() const { return mTree; }
    const std::vector<std::string>& foldIDs() const { return mFoldIDs; }

    // The settings the spot overrides that mark a place in the tree.
    static std::set<std::string, std::less<>> pinnedSettings(const SpotOverrideCarrier& spot);

signals:
    // The tree or its fold ids differ from the last build's.
    void changed();

private:
    void rebuild();
    static bool shapesTree(const QString& preferenceKey);

    QPointer<SpotSession> mSession;
    Preferences& mDefaults;
    AnalysisTree mTree;
    std::vector<std::string> mFoldIDs;
};

} // namespace corvane
