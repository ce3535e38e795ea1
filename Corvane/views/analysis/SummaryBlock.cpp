/*
 * Keeps a block's one-line summary current by running a stored function again when a watched
 * source reports a change. The watch overloads all lead to sourceChanged, which also runs at
 * construction and when the fold is toggled. The two factories pair a summary function with the
 * signals to follow, so a summary that starts to read another source also needs a watch on it.
 */
#include "Corvane/views/analysis/SummaryBlock.h"

#include "Corvane/analysis/AnalysisTotals.h"
#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/analysis/FilterModel.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/spots/BlockSummaryLines.h"
#include "Corvane/spots/SpotSession.h"

#include <QPointer>

namespace corvane {

SummaryBlock::SummaryBlock(QString title, std::optional<Tag> tag, Binding<bool> isFolded, std::function<void()> onHide,
                           BlockMenu menu, Builder tool, Builder content, Summary summary, const Theme& theme,
                           QWidget* parent)
    : Block(std::move(title), QString(), std::move(tag), isFolded, std::move(onHide), std::move(menu), std::move(tool),
            std::move(content), theme, parent),
      mSummary(std::move(summary))
{
    connect(this, &Block::foldToggled, this, &SummaryBlock::sourceChanged);
    // No signal has fired yet, so a block that starts folded gets its first line here.
    sourceChanged();
}

void SummaryBlock::sourceChanged()
{
    // An open block never runs the summary function, so changes cost little while it is unfolded.
    // An empty function gives an empty line, where calling it would throw std::bad_function_call.
    setSummary(spec().isFolded && mSummary ? mSummary() : QString());
}

void SummaryBlock::watch(Signal<>& changed)
{
    // There is no QObject receiver for Qt to disconnect here, so the callback holds a QPointer: a
    // call that comes after the block is destroyed does nothing.
    mWatches.push_back(changed.connect([block = QPointer<SummaryBlock>(this)] {
        if (block)
            block->sourceChanged();
    }));
}

void SummaryBlock::watch(BlockVisibility& visibility)
{
    connect(&visibility, &BlockVisibility::foldedChanged, this, [this] {
        // refresh comes before sourceChanged, which reads the fold flag to choose between the
        // summary and an empty line.
        refresh();
        sourceChanged();
    });
}

SummaryBlock* SummaryBlock::groups(QString title, Tag tag, Binding<bool> isFolded, std::function<void()> onHide,
                                   BlockMenu menu, Builder tool, Builder content, MatrixModel& model,
                                   SpotSession& session, const Theme& theme, QWidget* parent)
{
    auto* block = new SummaryBlock(
        std::move(title), std::move(tag), std::move(isFolded), std::move(onHide), std::move(menu), std::move(tool),
        std::move(content),
        [model = QPointer<MatrixModel>(&model), session = QPointer<SpotSession>(&session)] {
            // The function holds both models weakly, and the line is empty once either is gone.
            return model && session ? groupsSummaryLine(model->groups(), session->blockedCards()) : QString();
        },
        theme, parent);
    block->watch(&model, &MatrixModel::groupsChanged);
    block->watch(&model, &MatrixModel::composedChanged);
    block->watch(&session, &SpotSession::deadCardsChanged);
    // The analyzer is looked up once, so the watch stays with the one the session returns now.
    block->watch(session.analyzer()->boardChanged);
    return block;
}

SummaryBlock* SummaryBlock::analysis(QString title, Tag tag, Binding<bool> isFolded, std::function<void()> onHide,
                                     BlockMenu menu, Builder tool, Builder content, SpotSession& session,
                                     FilterModel& filter, const Theme& theme, QWidget* parent)
{
    auto* block = new SummaryBlock(
        std::move(title), std::move(tag), std::move(isFolded), std::move(onHide), std::move(menu), std::move(tool),
        std::move(content),
        [session = QPointer<SpotSession>(&session)] {
            return session ? AnalysisTotals::madeFigures(*session) : QString();
        },
        theme, parent);
    block->watch(&session, &SpotSession::analysisShownChanged);
    // The summary function reads only the session; the filter serves here just to say when to work
    // the line out again.
    block->watch(&filter, &FilterModel::resultsChanged);
    block->watch(&filter, &FilterModel::modesChanged);
    return block;
}

} // namespace corvane
