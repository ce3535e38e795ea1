// Writes the drawn application icon as <theme folder>/<n>x<n>/apps/<name>.png in every hicolor
// size, for installing. The application's build runs it:
//
//     build/tools/HicolorIcons build/Corvane/icons/hicolor corvane

#include "Corvane/app/AppIcon.h"

#include <QGuiApplication>
#include <QString>

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: HicolorIcons <theme folder> <icon name>\n";
        return 2;
    }
    QGuiApplication application(argc, argv);
    if (!corvane::AppIcon::writeHicolorIcons(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]))) {
        std::cerr << "HicolorIcons: could not write the icons into " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
