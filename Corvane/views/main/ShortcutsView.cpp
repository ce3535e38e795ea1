/*
 * Lays out the whole sheet once, in the constructor: a header row, then one stack widget for each
 * column that ShortcutsSheet supplies. The labels are also collected in member lists in reading
 * order, so the entries at one index of mKeys and mWhat belong to the same row. The one action is
 * Done, which closes the enclosing panel.
 */
#include "Corvane/views/main/ShortcutsView.h"

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/ThemedText.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/settings/ShortcutsSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane {

ShortcutsView::ShortcutsView(const Theme& theme, QWidget* parent) : QWidget(parent)
{
    // Unscaled: the sheet keeps its size whatever the workspace's zoom.
    new WorkspaceContext(this);
    setAccessibleName(u"Shortcuts"_s);
    setFixedWidth(sheetWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 18, 22, 8);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 14);
    header->addWidget(themedText(u"Shortcuts"_s, TypeStyle::bodyStrong, Palette::textPrimary, theme, this), 0,
                      Qt::AlignVCenter);
    header->addStretch(1);
    // The panel is looked up at the click, not here: the host's factory builds the view without a
    // parent, so there is no panel to find yet.
    mDone = new PushButton(
        {u"Done"_s, MacControlSize::regular, true, true, false, std::nullopt, std::nullopt, std::nullopt},
        [this] { InWindowPanelClose::of(this).action(); }, theme, this);
    header->addWidget(mDone, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(28);
    const QFont keysFont = TypeStyle::control.font(1, QFont::DemiBold);
    for (const ShortcutsSheet::Column& groups : ShortcutsSheet::columns()) {
        auto* stack = new QWidget(this);
        auto* stacked = new QVBoxLayout(stack);
        stacked->setContentsMargins(0, 0, 0, 0);
        stacked->setSpacing(0);
        for (const ShortcutsSheet::Group& group : groups) {
            QLabel* title = themedText(group.title.toUpper(), TypeStyle::eyebrow, Palette::textSecondary, theme, stack);
            title->setContentsMargins(0, 0, 0, 5);
            stacked->addWidget(title);
            mGroupTitles.append(title);
            for (const ShortcutsSheet::Row& entry : group.rows) {
                auto* row = new QHBoxLayout;
                row->setContentsMargins(0, 3, 0, 3);
                row->setSpacing(12);
                QLabel* keys = themedText(entry.keys, TypeStyle::control, Palette::textPrimary, theme, stack);
                keys->setFont(keysFont);
                keys->setWordWrap(true);
                // Of the 760 width the side margins leave 716; two columns with a 28 gap get 344
                // each, and after 156 for the keys and 12 of spacing 176 remain for the
                // description, which wraps there.
                keys->setFixedWidth(keysWidth);
                keys->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                QLabel* what = themedText(entry.what, TypeStyle::control, Palette::textPrimary, theme, stack);
                what->setWordWrap(true);
                what->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                row->addWidget(keys, 0, Qt::AlignTop);
                row->addWidget(what, 1, Qt::AlignTop);
                stacked->addLayout(row);
                mKeys.append(keys);
                mWhat.append(what);
            }
            // Added after the last group too: its 14 and the sheet's bottom margin of 8 make 22,
            // the same as at the sides.
            stacked->addSpacing(14);
        }
        // Takes up the spare height in the shorter column, so its rows stay at the top instead of
        // spreading out.
        stacked->addStretch(1);
        columns->addWidget(stack, 1);
        mColumns.append(stack);
    }
    column->addLayout(columns);
}

} // namespace corvane
