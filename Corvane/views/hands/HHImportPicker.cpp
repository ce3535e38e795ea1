#include "Corvane/views/hands/HHImportPicker.h"

#include "Corvane/components/design/MacTextField.h"
#include "Corvane/hands/HHImportAssembly.h"
#include "Corvane/spots/HHBulkImport.h"
#include "Corvane/spots/HHImportService.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane {

HHImportPicker::HHImportPicker(Services services, QWidget* parent)
    : QWidget(parent), mStore(services.store), mImports(services.imports), mTheme(services.theme),
      mToast(std::move(services.toast))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    mFolderField = new MacTextField(
        Binding<QString>{[this] { return mFolderName; },
                         [this](const QString& text) {
                             mFolderName = text;
                             folderNameChanged();
                         }},
        MacTextField::Spec{.label = u"Folder name"_s,
                           .prompt = u"Folder name"_s,
                           .kind = MacTextField::Kind::text,
                           .size = MacControlSize::small,
                           .error = std::nullopt,
                           .alignment = std::nullopt,
                           .isEnabled = true,
                           .whyDisabled = std::nullopt,
                           .help = std::nullopt,
                           .wraps = false,
                           .ringsError = true},
        mTheme, this);
    column->addWidget(mFolderField);
}

QString HHImportPicker::defaultFolderName(const SessionParse& parse)
{
    if (parse.hands.empty())
        return {};
    const ParsedHand& first = parse.hands.front();
    return QString::fromStdString(first.gameTitle + " \u00B7 " + ImportDates::shortDay(first.timestamp));
}

void HHImportPicker::land(const SessionParse& parse, std::string sourceFileName,
                          std::map<std::string, std::string> sourceFiles)
{
    mParse = parse;
    mSourceFileName = std::move(sourceFileName);
    mSourceFiles = std::move(sourceFiles);
    mFilter = HHPickerFilter{};
    mFolderName = defaultFolderName(parse);
    mFolderComplaint.reset();
    mDuplicates = HHBulkImport::duplicateIDs(mFolderName.toStdString(), mStore);
    mSelection = HHPickerFilter::initialSelection(parse.hands, mDuplicates);
    mFolderField->refresh();
}

void HHImportPicker::folderNameChanged()
{
    mFolderComplaint.reset();
    mDuplicates = HHBulkImport::duplicateIDs(mFolderName.toStdString(), mStore);
}

} // namespace corvane
