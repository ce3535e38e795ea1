#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QObject>
#include <QPointer>
// clang-format on

#include "Corvane/components/design/SymbolButton.h"

#include <string>
#include <vector>

namespace corvane {

class Preferences;

// The fold ids of the Analysis tree as last drawn, in tree order.
struct AnalysisFoldIDs {
    std::vector<std::string> parents;

    bool operator==(const AnalysisFoldIDs&) const = default;
};

// What the workspace keeps of the tree's fold ids for the block's fold button: the last list
// the tree published. It lives as long as the workspace.
class AnalysisFoldScope final : public QObject {
    Q_OBJECT

public:
    explicit AnalysisFoldScope(QObject* parent = nullptr) : QObject(parent) {}

    const AnalysisFoldIDs& ids() const { return mIDs; }
    // Announces only a different list.
    void setIDs(AnalysisFoldIDs ids);

signals:
    void idsChanged();

private:
    AnalysisFoldIDs mIDs;
};

// The Analysis block's "expand or collapse every row" tool. It is hidden while the tree has no
// parent rows, and follows both the scope and every writer of the open ids.
class AnalysisFoldButton final : public SymbolButton {
    Q_OBJECT

public:
    AnalysisFoldButton(AnalysisFoldScope& scope, Preferences& defaults, const Theme& theme, QWidget* parent = nullptr);

    // No parent of the tree is open.
    bool allClosed() const;
    // "Expand all rows" or "Collapse all rows (parents only — the flat list)".
    QString helpText() const;

private:
    void follow();
    void toggleAll();

    QPointer<AnalysisFoldScope> mScope;
    Preferences& mDefaults;
};

} // namespace corvane
