#include "Corvane/views/main/WindowStandIns.h"

#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

QString quotedName(const QString& name)
{
    return u"“"_s + (name.isEmpty() ? u"Untitled"_s : name) + u"”"_s;
}

} // namespace

std::optional<Toast::Spec> requestSaveSpot(SpotSession* active, SpotStore& store, TabManager& tabs,
                                           const std::function<void()>& beep)
{
    if (!active) {
        beep();
        return std::nullopt;
    }
    if (active->isDraft() || active->name().isEmpty()) {
        tabs.raiseSaveSheet(SaveSheetPresentation::Sheet::spot);
        return std::nullopt;
    }
    if (!store.write(*active))
        return std::nullopt;
    return Toast::Spec{.message = u"Saved "_s + quotedName(active->name()), .happened = true};
}

SaveSheetsOverWindow::SaveSheetsOverWindow(QWidget& window, TabManager& tabs, SpotStore& store, RangeLibrary* library,
                                           std::function<void(Toast::Spec)> onRangeSaved)
    : QObject(&window), mWindow(window), mTabs(tabs), mStore(store), mLibrary(library),
      mOnRangeSaved(std::move(onRangeSaved))
{
    connect(&mTabs, &TabManager::saveSheetsChanged, this, &SaveSheetsOverWindow::sync);
}

void SaveSheetsOverWindow::sync()
{
    const SaveSheetPresentation& raised = mTabs.saveSheets();
    SpotSession* session = raised.tab ? mTabs.session(*raised.tab) : nullptr;
    const bool range = raised.sheet == SaveSheetPresentation::Sheet::range;
    if (!raised.sheet || !session || (range && !mLibrary)) {
        if (mSheet)
            mSheet->close();
        return;
    }
    if (mSheet)
        return;
    const QString title = range ? u"Save Range"_s : u"Save Spot"_s;
    mSheet = new QDialog(mWindow.window());
    mSheet->setAttribute(Qt::WA_DeleteOnClose);
    mSheet->setWindowModality(Qt::WindowModal);
    mSheet->setWindowTitle(title);
    mSheet->setAccessibleName(title);
    auto* layout = new QVBoxLayout(mSheet);
    auto* name = new QLineEdit(range ? QString() : session->name(), mSheet);
    name->setAccessibleName(u"Name"_s);
    name->setPlaceholderText(u"Name"_s);
    layout->addWidget(name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, mSheet);
    QPushButton* saving = buttons->addButton(u"Save"_s, QDialogButtonBox::AcceptRole);
    saving->setDefault(true);
    const auto allow = [saving, name] { saving->setEnabled(!name->text().trimmed().isEmpty()); };
    connect(name, &QLineEdit::textChanged, saving, allow);
    allow();
    connect(buttons, &QDialogButtonBox::rejected, mSheet, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, [this, name] { save(name->text().trimmed()); });
    layout->addWidget(buttons);
    // However it goes, the sheet is lowered.
    connect(mSheet, &QDialog::finished, this, [this] { mTabs.setSaveSheets({}); });
    mSheet->open();
}

void SaveSheetsOverWindow::save(const QString& name)
{
    const SaveSheetPresentation raised = mTabs.saveSheets();
    SpotSession* session = raised.tab ? mTabs.session(*raised.tab) : nullptr;
    if (!session || name.isEmpty())
        return;
    if (raised.sheet == SaveSheetPresentation::Sheet::range) {
        // A failed write leaves the sheet up; the band says what failed.
        if (!mLibrary || !mLibrary->save(session->seatModel(session->activeCast())->weighted(), name))
            return;
        if (mOnRangeSaved)
            mOnRangeSaved(Toast::Spec{.message = u"Saved "_s + quotedName(name), .happened = true});
    } else if (!mStore.commitSaveSheet(*session, name, {})) {
        return;
    }
    mSheet->accept();
}

} // namespace corvane
