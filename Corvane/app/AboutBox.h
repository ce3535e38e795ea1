#pragma once

class QMessageBox;
class QWidget;

namespace corvane {

struct AboutPanelOptions;

// The About dialog: the program's icon, name, version and credits as plain text, and one OK
// button without the stock icon some desktops put on it.
QMessageBox* makeAboutBox(const AboutPanelOptions& options, QWidget* parent);

} // namespace corvane
