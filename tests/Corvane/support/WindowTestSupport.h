#pragma once

#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/StoreBandModel.h"
#include "Corvane/updates/AnalyticsRecorder.h"
#include "Corvane/views/main/ContentView.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QTemporaryDir>

#include <filesystem>
#include <memory>

namespace corvane::windowtest {

// What a main window's content shows, for a test of its own: a library file, its spot store
// and storage band, a preferences domain, the block flags, a theme and a command bus. Engine
// work runs inline; a refused tab name counts a beep.
class WindowModels {
public:
    explicit WindowModels(ThemeMode mode = ThemeMode::light) : theme(mode)
    {
        container = PersistenceController::container(false, libraryFile());
        store = std::make_unique<SpotStore>(*container, AnalyticsRecorder{}, band);
        showSaveErrors(*store, band);
    }

    std::filesystem::path libraryFile() const
    {
        return std::filesystem::path(dir.path().toStdString()) / "Window.store";
    }

    ContentView::Services services()
    {
        return ContentView::Services{
            .band = band,
            .theme = theme,
            .settings = settings,
            .bus = bus,
            .spotStore = *store,
            .defaults = *defaults,
            .executor = executor,
            .blockVisibility = blocks,
            .beep = [this] { ++beeps; },
        };
    }

    QTemporaryDir dir;
    std::shared_ptr<ModelContainer> container;
    StoreBandModel band;
    std::unique_ptr<SpotStore> store;
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
    AppSettings settings{*defaults, AppSettings::AppearanceSetter{}};
    BlockVisibility blocks{*defaults};
    InlineExecutor executor;
    Theme theme;
    CommandBus bus;
    int beeps = 0;
};

} // namespace corvane::windowtest
