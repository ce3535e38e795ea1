#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QString>
#include <QWidget>
// clang-format on

#include "Corvane/components/design/Palette.h"

namespace corvane {

class Theme;
class WorkspaceText;

// "EDITING: " and the seat's label after the seat's colour dot, on one line.
class EditingLine final : public QWidget {
    Q_OBJECT

public:
    explicit EditingLine(const Theme& theme, QWidget* parent = nullptr);

    void setSeat(const NamedColor& color, const QString& name);
    const WorkspaceText& text() const { return *mText; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    WorkspaceText* mText;
};

} // namespace corvane
