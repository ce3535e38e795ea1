#pragma once

#include <QLocale>

namespace corvane::test {

// Makes a locale the default for as long as it lives, then puts the one before it back.
class DefaultLocaleScope {
public:
    explicit DefaultLocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    DefaultLocaleScope(const DefaultLocaleScope&) = delete;
    DefaultLocaleScope& operator=(const DefaultLocaleScope&) = delete;
    ~DefaultLocaleScope() { QLocale::setDefault(mBefore); }

private:
    QLocale mBefore;
};

} // namespace corvane::test
