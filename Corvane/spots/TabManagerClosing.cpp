/*
 * Decides what closing a tab may lose and carries it out, and gives spots their names. Several
 * tabs can show one stored spot; such siblings share its name and draft flag, and closing one
 * loses nothing while another is open. closeDecision() only answers, and the caller then uses
 * close() or saveDraft(). A sibling that was closed with saving leaves a mark on the remaining
 * tabs, because the stored spot may then hold work that they do not show.
 */
#include "Corvane/app/NameCheck.h"
#include "Corvane/spots/RigsHoldWrites.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/updates/AnalyticsEvent.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <algorithm>

namespace corvane {

bool TabManager::isSibling(const SpotSession& first, const SpotSession& second) const
{
    // Two drafts without a stored spot both have an empty spot id, which would compare equal; the
    // middle test keeps them from counting as siblings.
    return &first != &second && first.spotID() && first.spotID() == second.spotID();
}

std::vector<SpotSession*> TabManager::siblings(const SpotSession& session) const
{
    std::vector<SpotSession*> found;
    for (const auto& held : mSessions)
        if (isSibling(session, *held))
            found.push_back(held.get());
    return found;
}

// Each condition guards the same case: this draft shows nothing entered and has nothing to write,
// yet a sibling closed before it may have left work in their common spot. A non-null answer also
// means that a store is set, which closeDecision() relies on when it calls restored().
std::shared_ptr<SpotModel> TabManager::closedSiblingSpot(SpotSession& session)
{
    if (!session.isDraft() || !session.hasClosedDraftSibling() || session.hasUnwrittenEdit() || !session.spotID() ||
        !isPristineDraft(session, mDefaults) || !mStore)
        return nullptr;
    return mStore->spotModel(*session.spotID());
}

CloseDecision TabManager::closeDecision(SpotSession& session)
{
    // A named spot, or a draft still open in another tab, can close without a question.
    if (!session.isDraft() || !siblings(session).empty())
        return CloseDecision::close;
    if (!isPristineDraft(session, mDefaults))
        return CloseDecision::ask;
    if (!mStore)
        return CloseDecision::discard;
    if (const std::shared_ptr<SpotModel> stored = closedSiblingSpot(session)) {
        // The closed sibling's work stands in the stored spot: losing it needs the user's word.
        const std::unique_ptr<SpotSession> written = restored(*stored);
        // The rebuilt session takes over this draft's birth cast, so that both are judged against
        // the same starting layout. Otherwise an untouched spot could look edited.
        written->setDraftBirthCast(session.draftBirthCast());
        return isPristineDraft(*written, mDefaults) ? CloseDecision::discard : CloseDecision::ask;
    }
    return CloseDecision::discard;
}

void TabManager::writeIfUnwritten(SpotSession& session)
{
    if (session.hasUnwrittenEdit() && !rigsHoldWrites() && mStore)
        mStore->write(session);
}

void TabManager::close(SpotSession& session, bool saving)
{
    if (saving)
        writeIfUnwritten(session);
    session.equity().cancel();
    session.liveEquity().reset();
    session.setIsClosed(true);
    // The siblings are looked up while the session is still in the list. The mark is set only when
    // saving, as a tab closed without saving writes nothing here.
    if (saving && session.isDraft())
        for (SpotSession* sibling : siblings(session))
            sibling->setHasClosedDraftSibling(true);
    const Uuid id = session.id();
    const bool wasActive = mActiveID == id;
    // The caller may still hold the session; it goes once control is back in the event loop.
    for (auto it = mSessions.begin(); it != mSessions.end();)
        if ((*it)->id() == id) {
            // The list gives up ownership without destroying the session; Qt deletes it later from
            // the event loop.
            it->release()->deleteLater();
            it = mSessions.erase(it);
        } else {
            ++it;
        }
    emit tabClosed(id);
    emit sessionsChanged();
    emit tabsChanged();
    // Closing the active tab activates the rightmost remaining one, or Home if none is left.
    // Closing another tab leaves the active one alone, so the memory is written separately below.
    if (wasActive)
        setActiveID(mSessions.empty() ? std::nullopt : std::optional<Uuid>(mSessions.back()->id()));
    rememberTabs();
}

void TabManager::deleteSpot(SpotModel& spot)
{
    const Uuid spotID = spot.id();
    // The tabs are collected first because close() erases from mSessions, which would invalidate a
    // loop running over it.
    std::vector<SpotSession*> showing;
    for (const auto& held : mSessions)
        if (held->spotID() == spotID)
            showing.push_back(held.get());
    for (SpotSession* session : showing)
        close(*session, false);
    if (mStore)
        mStore->deleteSpot(spot);
}

void TabManager::saveUnwrittenEdits()
{
    flush();
}

bool TabManager::saveDraft(SpotSession& session, const QString& name, bool closing)
{
    if (!mStore)
        return false;
    // When the last tab closes and shows nothing entered while a closed sibling's work is stored,
    // the stored spot itself is named. Promoting this blank session instead would put the name on
    // the wrong content.
    if (closing && siblings(session).empty())
        if (const std::shared_ptr<SpotModel> stored = closedSiblingSpot(session))
            return rename(*stored, name);
    const QString trimmed = trimmedSpotName(name);
    if (trimmed.isEmpty() || trimmed.size() > NameCheck::maxLength)
        return false;
    // A draft confirmed under its present name goes on, since it still has to be promoted; only a
    // spot that is already named has nothing to do.
    if (trimmed == session.name() && !session.isDraft())
        return true;
    // The spot's own id is passed along so that it does not block its own name.
    if (trimmed != session.name() && mStore->isNameTaken(trimmed, session.spotID()))
        return false;
    mStore->promoteDraft(session, trimmed);
    // Siblings copy the name and flag from the session after the promotion, so all tabs of the
    // spot agree.
    for (SpotSession* sibling : siblings(session)) {
        sibling->setName(session.name());
        sibling->setIsDraft(session.isDraft());
    }
    emit changed();
    rememberTabs();
    return true;
}

bool TabManager::rename(SpotModel& spot, const QString& name)
{
    if (!mStore)
        return false;
    const QString trimmed = trimmedSpotName(name);
    if (trimmed.isEmpty() || trimmed.size() > NameCheck::maxLength)
        return false;
    if (trimmed.toStdString() == spot.name() && !spot.isDraft())
        return true;
    if (mStore->isNameTaken(trimmed, spot.id()))
        return false;
    const Uuid spotID = spot.id();
    if (const std::shared_ptr<SpotModel> stored = mStore->spotModel(spotID)) {
        const bool wasDraft = stored->isDraft();
        stored->setName(trimmed.toStdString());
        stored->setIsDraft(false);
        // The creation event is recorded only when a draft became a named spot and the save
        // succeeded; renaming a named spot does not count.
        if (mStore->persist("rename") && wasDraft)
            mStore->recordAnalytics(AnalyticsEvent::spotCreated());
        mStore->refresh();
    }
    // Open sessions carry their own copy of the name and draft flag, so each tab of this spot is
    // updated along with the stored one.
    for (const auto& held : mSessions)
        if (held->spotID() == spotID) {
            held->setName(trimmed);
            held->setIsDraft(false);
        }
    emit changed();
    return true;
}

} // namespace corvane
