#pragma once

#include <QWidget>

namespace corvane {

class Theme;
struct WindowScene;

// A single window opened by its identifier (the settings window, the component gallery): its
// scene's title and sizes, the identifier as its object name, and the given content.
class SceneWindow final : public QWidget {
    Q_OBJECT

public:
    SceneWindow(const WindowScene& scene, QWidget* content, const Theme& theme, QWidget* parent = nullptr);

    QWidget* content() const { return mContent; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* mContent;
    const Theme& mTheme;
};

} // namespace corvane
