/*
 * Registers recording sources with the quit-time writer and flushes them. Each source appends to a
 * shared list when it writes and again when it is destroyed, which shows both the order of writing
 * and how long the registry keeps a source alive.
 */
#include "Corvane/app/UnsavedEdits.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace corvane;
using namespace preferencestest;

namespace {

class Recorder final : public UnsavedEdits::Source {
public:
    Recorder(std::string name, std::vector<std::string>& written, bool fails = false)
        : mName(std::move(name)), mWritten(written), mFails(fails)
    {
    }
    // The destructor writes to the list too, so the list must outlive the registry and is declared
    // before it in each test.
    ~Recorder() override { mWritten.push_back(mName + " gone"); }

    void writeUnsavedEdits() override
    {
        if (mFails)
            throw std::runtime_error("the disk is full");
        mWritten.push_back(mName);
    }

private:
    std::string mName;
    std::vector<std::string>& mWritten;
    bool mFails;
};

} // namespace

TEST(UnsavedEdits, WritesEverySourceInOrderEvenAfterOneFails)
{
    std::vector<std::string> written;
    UnsavedEdits edits;
    edits.add(std::make_shared<Recorder>("first window", written));
    edits.add(std::make_shared<Recorder>("failing", written, true));
    edits.add(std::make_shared<Recorder>("second window", written));
    LogCapture log;
    // The exception from the failing source must end as a log line and not stop the loop, or the
    // second window would go unwritten.
    edits.flush();
    EXPECT_EQ(written, (std::vector<std::string>{"first window", "second window"}));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[UnsavedEdits] writing at quit failed: the disk is full"}));
}

TEST(UnsavedEdits, KeepsWhatItWritesAliveUntilItIsRemoved)
{
    std::vector<std::string> written;
    UnsavedEdits edits;
    auto tabs = std::make_shared<Recorder>("tabs", written);
    // The raw pointer is kept as the key for removal, because the move below empties the shared
    // pointer.
    const UnsavedEdits::Source* registered = tabs.get();
    edits.add(std::move(tabs));
    // Whoever registered the tabs has let go of them; the flush still has them.
    edits.flush();
    EXPECT_EQ(written, (std::vector<std::string>{"tabs"}));
    // The registry holds the last reference, so removal destroys the source at once.
    edits.remove(registered);
    EXPECT_EQ(written, (std::vector<std::string>{"tabs", "tabs gone"}));
    edits.flush();
    EXPECT_EQ(written.size(), 2u);
}
