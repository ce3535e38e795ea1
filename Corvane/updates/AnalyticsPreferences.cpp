/*
 * Keeps copies of four preferences under one mutex, so that the getters never touch the
 * Preferences object. Values come in through reread, called for each key at construction and then
 * by the changed signal. A setter updates the copy first and then passes the write to the thread
 * the Preferences object lives on.
 */
#include "Corvane/updates/AnalyticsPreferences.h"

#include "Corvane/platform/Preferences.h"

using namespace Qt::StringLiterals;

namespace corvane::Analytics {

namespace {

const QString shareKey = u"analyticsShareUsageData"_s;
const QString installKey = u"analyticsInstallID"_s;
const QString internalKey = u"analyticsInternal"_s;
const QString sheetKey = u"firstLaunchSheetPending"_s;

} // namespace

PreferencesDefaults::PreferencesDefaults(Preferences& defaults) : mDefaults(defaults)
{
    for (const QString& key : {shareKey, installKey, internalKey, sheetKey})
        reread(key);
    connect(&mDefaults, &Preferences::changed, this, &PreferencesDefaults::reread);
}

void PreferencesDefaults::reread(const QString& key)
{
    const std::lock_guard lock(mMutex);
    // For sharing and the install id "no value" is kept as such, since the worker treats it
    // differently from a stored one; the two flags below fold it into false.
    if (key == shareKey)
        mShare = mDefaults.boolean(shareKey);
    else if (key == installKey) {
        const std::optional<QString> id = mDefaults.string(installKey);
        mInstallID = id ? std::optional(id->toStdString()) : std::nullopt;
    } else if (key == internalKey)
        mInternal = mDefaults.boolean(internalKey).value_or(false);
    else if (key == sheetKey)
        mSheetPending = mDefaults.boolean(sheetKey).value_or(false);
}

std::optional<bool> PreferencesDefaults::shareUsageData() const
{
    const std::lock_guard lock(mMutex);
    return mShare;
}

void PreferencesDefaults::setShareUsageData(bool share)
{
    {
        const std::lock_guard lock(mMutex);
        mShare = share;
    }
    // The lock is released before this call. On the thread of mDefaults the write runs at once,
    // and a changed signal from it would enter reread, which takes the same non-recursive mutex.
    // The lambda captures the preferences and not this, so a queued write does not depend on this
    // object still existing.
    QMetaObject::invokeMethod(&mDefaults, [&defaults = mDefaults, share] { defaults.setBoolean(shareKey, share); });
}

std::optional<std::string> PreferencesDefaults::installID() const
{
    const std::lock_guard lock(mMutex);
    return mInstallID;
}

void PreferencesDefaults::setInstallID(const std::string& id)
{
    {
        const std::lock_guard lock(mMutex);
        mInstallID = id;
    }
    QMetaObject::invokeMethod(
        &mDefaults, [&defaults = mDefaults, id = QString::fromStdString(id)] { defaults.setString(installKey, id); });
}

bool PreferencesDefaults::isInternal() const
{
    const std::lock_guard lock(mMutex);
    return mInternal;
}

bool PreferencesDefaults::isFirstLaunchSheetPending() const
{
    const std::lock_guard lock(mMutex);
    return mSheetPending;
}

void PreferencesDefaults::setFirstLaunchSheetPending(bool pending)
{
    {
        const std::lock_guard lock(mMutex);
        mSheetPending = pending;
    }
    QMetaObject::invokeMethod(&mDefaults, [&defaults = mDefaults, pending] { defaults.setBoolean(sheetKey, pending); });
}

} // namespace corvane::Analytics
