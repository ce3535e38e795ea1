#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace corvane {

class MacTextField;
class SaveRangeSheet;
class SaveSheetFrame;
class SaveSheetRow;
class Theme;

// The Save Range sheet: the name over its model, which it owns, and the line that says which
// seat's range goes where. After a save that went through, onSaved gets the toast's text and
// the panel closes.
class SaveRangeSheetView final : public QWidget {
    Q_OBJECT

public:
    SaveRangeSheetView(SaveRangeSheet* model, std::function<void(const QString&)> onSaved, const Theme& theme,
                       QWidget* parent = nullptr);

    SaveRangeSheet& model() const { return *mModel; }
    SaveSheetFrame* frame() const { return mFrame; }
    MacTextField* nameField() const { return mName; }
    SaveSheetRow* nameRow() const { return mNameRow; }
    QLabel* lineLabel() const { return mLine; }

private:
    void sync();
    void save();

    SaveRangeSheet* mModel;
    std::function<void(const QString&)> mOnSaved;
    SaveSheetFrame* mFrame = nullptr;
    MacTextField* mName = nullptr;
    SaveSheetRow* mNameRow = nullptr;
    QLabel* mLine = nullptr;
};

} // namespace corvane
