// What another program can drop on the tab strip: the first byte picks the dragged tab and the
// one it enters, the second whether the payload carries the strip's own type or a text of the
// input, the rest is the payload's data. Only the dragged tab's own payload is taken, a payload
// that is not leaves the tabs as they were, and a move keeps every tab.
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/SpotTabStrip.h"
#include "Corvane/components/design/Theme.h"
#include "tests/fuzz/FuzzInput.h"

#include <QApplication>
#include <QMimeData>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

class Tabs final : public TabStripTabs {
public:
    Tabs()
    {
        // Fixed identifiers, so that an input means the same in every run.
        for (int i = 1; i <= 4; ++i)
            open.append(
                {*Uuid::parse("00000000-0000-4000-8000-00000000000" + std::to_string(i)), u"Spot %1"_s.arg(i), false});
    }

    bool hasActiveSpot() const override { return false; }
    int spotTabCount() const override { return int(open.size()); }
    std::optional<Uuid> newSpot() override { return std::nullopt; }
    QList<Tab> tabs() const override { return open; }
    std::optional<Uuid> activeID() const override { return std::nullopt; }
    void setActiveID(const std::optional<Uuid>&) override {}
    void closeTab(const Uuid&) override {}
    bool renameTab(const Uuid&, const QString&) override { return false; }
    void moveTab(const Uuid& dragged, const Uuid& onto) override
    {
        const auto at = [this](const Uuid& id) {
            return std::ranges::find_if(open, [&id](const Tab& tab) { return tab.id == id; }) - open.begin();
        };
        const qsizetype to = at(onto);
        open.insert(to, open.takeAt(at(dragged)));
    }

    QList<Tab> open;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "TabDropFuzz";
    static char* argv[] = {name, nullptr};
    static const auto app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    static Theme theme{ThemeMode::light};

    fuzz::FuzzInput input(data, size);
    const std::uint8_t pick = input.byte();
    const bool ownType = input.byte() % 2 == 0;
    const QString type = ownType ? SpotTabStrip::dragType : QString::fromUtf8(input.text());
    const std::string_view payloadData = input.rest();

    QWidget window;
    new WorkspaceContext(&window);
    Tabs tabs;
    SpotTabStrip strip(tabs, theme, &window);
    const auto before = tabs.open;
    const Uuid dragged = before[pick % 4].id;
    const Uuid onto = before[pick / 4 % 4].id;
    strip.beginDrag(dragged);
    QMimeData payload;
    payload.setData(type, QByteArray(payloadData.data(), qsizetype(payloadData.size())));

    const bool own = payload.hasFormat(SpotTabStrip::dragType) &&
                     payload.data(SpotTabStrip::dragType) == QByteArray::fromStdString(dragged.uuidString());
    fuzz::check(strip.acceptsDrop(payload) == own, "only the dragged tab's own payload is taken");
    fuzz::check(strip.enter(payload, onto) == own, "only the dragged tab's own payload enters");
    if (!own)
        fuzz::check(tabs.open == before, "a payload that is not taken leaves the tabs as they were");
    auto sorted = [](QList<TabStripTabs::Tab> list) {
        std::ranges::sort(list, [](const auto& a, const auto& b) { return a.id.uuidString() < b.id.uuidString(); });
        return list;
    };
    fuzz::check(sorted(tabs.open) == sorted(before), "a move keeps every tab");
    fuzz::check(strip.drop(payload) == own, "only the dragged tab's own payload drops");
    return 0;
}
