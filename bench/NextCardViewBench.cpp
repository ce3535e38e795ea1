// The Next Card page's work on the GUI thread for a turn grid of 47 live cards at workspace
// scale 2: taking a landed round (model, picker, layout), a pointer move from one tile to the
// next with the turn of the event loop that repaints the hover, and painting the whole page. One frame of a 60 Hz
// screen is 16 ms.
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/equity/EquityLiveModel.h"
#include "Corvane/views/equity/NextCardView.h"
#include "CorvaneCore/base/Executor.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

using namespace corvane;

namespace {

int sArgc = 1;
char sName[] = "NextCardViewBench";
char* sArgv[] = {sName, nullptr};

Card cardOf(const char* text)
{
    return *Card::from(text);
}

// Hero J♥J♦ against QQ and KK on A♠ 7♦ 2♣, the villain's weight in the request.
EquityCalcInputs request(double weight)
{
    EquityCalcInputs inputs;
    inputs.hero = EquityCalcInputs::Hand{cardOf("Jh"), cardOf("Jd")};
    const std::vector<WeightedCombination> range{{HandCombo(cardOf("Qc"), cardOf("Qd")), weight},
                                                 {HandCombo(cardOf("Ks"), cardOf("Kh")), 1.0}};
    inputs.villain = EquityCalcInputs::VillainRange{1, ComboWeights::collecting(range)};
    inputs.board = {cardOf("As"), cardOf("7d"), cardOf("2c")};
    inputs.nextCard = EquityCalcInputs::AgainstEquitysVillain{};
    return inputs;
}

// Every card that can come, with moves of every size.
EquityRoundResult answers(const EquityCalcInputs& inputs, const EquityRunContext&)
{
    CardMask known = cardOf("Jh").mask() | cardOf("Jd").mask();
    for (const Card board : inputs.board)
        known |= board.mask();
    NextCardResult run;
    run.now.equity = 52.3;
    for (int index = 0; index < CARD_NB; ++index)
        if (!(known & Card::fromIndex(index).mask()))
            run.after[Card::fromIndex(index)] = 52.3 + double((index * 37) % 41 - 20);
    EquityRoundResult round;
    round.nextCard = run;
    return round;
}

struct Page {
    Page()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QApplication>(sArgc, sArgv);
        window = std::make_unique<QWidget>();
        (new WorkspaceContext(window.get()))->setScale(2);
        live = std::make_unique<EquityLiveModel>(executor, answers, AnalyticsRecorder{});
        live->request(request(1));
        EquityHeadline::Names names{QStringLiteral("Hero"),
                                    {{1, QStringLiteral("Villain 1"), QStringLiteral("Villain 1")},
                                     {2, QStringLiteral("Villain 2"), QStringLiteral("Villain 2")}}};
        view = new NextCardView({*live, names, [](int) { return Palette::villain1; }, [](int) {}, [](Card) {}}, theme,
                                nullptr, window.get());
        view->setGeometry(0, 0, 960, view->heightForWidth(960));
        window->resize(960, view->height() + 80);
        window->show();
        QApplication::processEvents();
    }
    ~Page()
    {
        window.reset();
        live.reset();
    }

    void moveTo(Card card)
    {
        const QPointF at = view->tileRect(card).center();
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(view, &move);
    }

    std::unique_ptr<QApplication> application;
    InlineExecutor executor;
    Theme theme{ThemeMode::light};
    std::unique_ptr<QWidget> window;
    std::unique_ptr<EquityLiveModel> live;
    NextCardView* view = nullptr;
};

void BM_TakeALandedRound(benchmark::State& state)
{
    Page page;
    double weight = 0.5;
    for (auto _ : state) {
        // Each request differs, so each lands and the page rebuilds.
        page.live->request(request(weight));
        weight = weight == 0.5 ? 0.25 : 0.5;
        benchmark::DoNotOptimize(page.view->layout().height);
    }
}
BENCHMARK(BM_TakeALandedRound)->Unit(benchmark::kMicrosecond);

void BM_PointerMoveToTheNextTile(benchmark::State& state)
{
    Page page;
    bool king = true;
    for (auto _ : state) {
        page.moveTo(cardOf(king ? "Kh" : "Qh"));
        king = !king;
        // The hover's repaint is delivered as the window's next turn would deliver it.
        QApplication::processEvents();
        benchmark::DoNotOptimize(page.view->pointed());
    }
}
BENCHMARK(BM_PointerMoveToTheNextTile)->Unit(benchmark::kMicrosecond);

void BM_PaintThePage(benchmark::State& state)
{
    Page page;
    page.moveTo(cardOf("Kh"));
    QImage image(page.view->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    for (auto _ : state) {
        image.fill(Qt::white);
        page.view->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintThePage)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
