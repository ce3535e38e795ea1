/*
 * Hosts the settings window: a sidebar with search field and pane list, and a frame that is
 * emptied and filled again for the shown pane. A click, a typed query and a pane request from
 * elsewhere all end in setPane, which moves the list, the title and the content together. showPane
 * does the filling and also runs when the query or a pane's content changes. The query lives in
 * the context, which the panes read while they fill.
 */
#include "Corvane/views/settings/CorvaneSettingsView.h"

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/app/menu/KeyViews.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/views/settings/SettingsPaneContent.h"
#include "Corvane/views/settings/SettingsPaneContext.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsPaneList.h"
#include "Corvane/views/settings/SettingsPaneListModel.h"
#include "Corvane/views/settings/SettingsSearchMark.h"
#include "Corvane/views/settings/SettingsSidebarFill.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <optional>
#include <set>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

QString settingsPaneTitle(SettingsPane pane)
{
    // A string_view need not end in a zero, so its length is passed along.
    const std::string_view name = rawValue(pane);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

// The order matters: the pending pane is read before the frame takes its title from mPane, and
// showPane runs last because it needs the frame and the list model. No pane has content yet, so
// the frame stays without rows until setPaneContent supplies them.
CorvaneSettingsView::CorvaneSettingsView(Services services, QWidget* parent)
    : QWidget(parent), mTheme(services.theme),
      mContext(new SettingsPaneContext(services.defaults, services.theme, services.feedHost, *this))
{
    setObjectName(u"CorvaneSettingsView"_s);
    setMinimumSize(minimumSize);
    // The window's blocks keep their own size whatever scale surrounds them.
    new WorkspaceContext(this);
    new ClosesWindowOnCmdW(this);
    // A new window shows the pane asked for, and leaves the request for its first showing.
    if (const std::optional<SettingsPane> pending = SettingsPaneRequests::shared().pending())
        mPane = *pending;

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    mSidebar = makeSidebar();
    root->addWidget(mSidebar);
    mFrame = new SettingsPaneFrame(settingsPaneTitle(mPane), mTheme, this);
    root->addWidget(mFrame, 1);
    setTabOrder(mSearch->editor(), mList);

    connect(&SettingsPaneRequests::shared(), &SettingsPaneRequests::paneRequested, this,
            &CorvaneSettingsView::takePendingPane);
    connect(&mTheme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    mList->select(mPane);
    showPane();
}

CorvaneSettingsView::~CorvaneSettingsView() = default;

// Sets mSearch, mModel and mList, which the constructor uses right after. With a bar of 50 and a
// row of 26 there are 12 pixels above and 12 below the search row, so the list begins at 12 + 26 +
// 12 = 50, the height of the top bar.
QWidget* CorvaneSettingsView::makeSidebar()
{
    auto* sidebar = new SettingsSidebarFill(mTheme, this);
    sidebar->setFixedWidth(sidebarWidth);
    auto* column = new QVBoxLayout(sidebar);
    // The search row stands in the top bar, level with the pane's title; the list under it.
    column->setContentsMargins(0, (topBarHeight - searchRowHeight) / 2, 0, 0);
    column->setSpacing(0);

    auto* search = new QWidget(sidebar);
    search->setFixedHeight(searchRowHeight);
    auto* line = new QHBoxLayout(search);
    line->setContentsMargins(sidebarInset, 0, sidebarInset, 0);
    line->setSpacing(searchSpacing);
    line->addWidget(new SettingsSearchMark(mTheme, search), 0, Qt::AlignVCenter);
    mSearch = new MacTextField(
        {[this] { return mContext->query(); }, [this](const QString& typed) { setQuery(typed); }},
        MacTextField::Spec{
            .label = u"Search settings"_s, .prompt = u"Search settings\u2026"_s, .size = MacControlSize::small},
        mTheme, search);
    line->addWidget(mSearch, 1, Qt::AlignVCenter);
    column->addWidget(search);
    column->addSpacing((topBarHeight - searchRowHeight) / 2);

    mModel = new SettingsPaneListModel(this);
    mList = new SettingsPaneList(*mModel, mTheme, sidebar);
    auto* list = new QWidget(sidebar);
    auto* inset = new QVBoxLayout(list);
    // One pixel less than the search row's inset: 9 on each side, which leaves the list 172 - 18 =
    // 154 wide.
    inset->setContentsMargins(sidebarInset - 1, 0, sidebarInset - 1, 0);
    inset->addWidget(mList);
    column->addWidget(list, 1);
    // A choice reported by the list only shows the pane; a click also moves the keyboard focus,
    // even on the pane already shown, where setPane returns at once.
    connect(mList, &SettingsPaneList::paneChosen, this, &CorvaneSettingsView::setPane);
    connect(mList, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { choosePane(SettingsPaneListModel::paneAt(index.row())); });
    return sidebar;
}

void CorvaneSettingsView::setPane(SettingsPane pane)
{
    if (pane == mPane)
        return;
    // Set before the list is touched, so a call that comes back through paneChosen finds the same
    // pane and stops.
    mPane = pane;
    mList->select(pane);
    mFrame->setTitle(settingsPaneTitle(pane));
    showPane();
    emit paneChanged(pane);
}

void CorvaneSettingsView::choosePane(SettingsPane pane)
{
    setPane(pane);
    mList->setFocus(Qt::MouseFocusReason);
}

void CorvaneSettingsView::takePendingPane()
{
    // Taking the request clears it, so a later showing of the window does not jump back to that
    // pane.
    if (const std::optional<SettingsPane> pending = SettingsPaneRequests::shared().takePending())
        setPane(*pending);
}

const QString& CorvaneSettingsView::query() const
{
    return mContext->query();
}

// Does nothing if the context reports no change. The field is refreshed for a query set from code,
// and the switch comes before showPane so that the pane left showing is filled for the new query.
void CorvaneSettingsView::setQuery(const QString& query)
{
    if (!mContext->setQuery(query))
        return;
    mSearch->refresh();
    switchForQuery();
    showPane();
    emit queryChanged(query);
}

// Stays put for a query that normalizes to nothing, when the current pane matches, or when no pane
// or several match. Only a single match elsewhere switches.
void CorvaneSettingsView::switchForQuery()
{
    if (SettingsWords::normalizedQuery(mContext->query()).isEmpty())
        return;
    const std::set<SettingsPane>& matching = mContext->matchingPanes();
    if (!matching.contains(mPane) && matching.size() == 1)
        setPane(*matching.begin());
}

// The pane's value is the index, so it must lie within the seven slots. A null content is allowed
// and leaves the pane without rows.
void CorvaneSettingsView::setPaneContent(SettingsPane pane, std::unique_ptr<SettingsPaneContent> content)
{
    mContents[static_cast<std::size_t>(pane)] = std::move(content);
    if (pane == mPane)
        showPane();
}

SettingsPaneContent* CorvaneSettingsView::paneContent(SettingsPane pane) const
{
    return mContents[static_cast<std::size_t>(pane)].get();
}

void CorvaneSettingsView::showPane()
{
    // Painting is held back until the frame is filled again, so the emptied frame is not seen in
    // between.
    mFrame->setUpdatesEnabled(false);
    mFrame->clearContent();
    // The note went with the cleared content, so the pointer is reset before a new one may be
    // made.
    mNote = nullptr;
    if (const std::optional<QString> line = mContext->noMatchLine()) {
        mNote = new Note({*line, false}, std::nullopt, {}, {}, mTheme);
        mFrame->addContent(mNote);
    }
    if (SettingsPaneContent* content = paneContent(mPane))
        content->fill(*mFrame, *mContext);
    mFrame->setUpdatesEnabled(true);
    mModel->setMatched(mContext->matchingPanes(), mPane);
}

void CorvaneSettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Clears the request the constructor only looked at; setPane then has nothing to do if that
    // pane is still showing.
    takePendingPane();
}

void CorvaneSettingsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::canvas.resolve(mTheme.appearance()));
}

} // namespace corvane
