#pragma once

#include "Corvane/platform/FileChooser.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <random>

namespace monkey {

// Takes the addresses the window would hand to a browser or a mail program.
class UrlSink final : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE void open(const QUrl&) { ++mOpened; }
    int opened() const { return mOpened; }

private:
    int mOpened = 0;
};

// Answers the file dialogs in the throwaway folder: a cancel, or one of its files for an open,
// or a new name for a save. A hand history's dialog mostly gets an export of several hands that
// reach the river and go all in, else, as a range's does, a range file of noise, an empty file
// or a hand cut off after its first lines.
class FolderFileChooser final : public corvane::FileChooser {
public:
    FolderFileChooser(const QString& folder, std::uint64_t seed) : mFolder(folder), mRandom(seed)
    {
        QDir().mkpath(mFolder);
        std::string noise(512, '\0');
        for (char& byte : noise)
            byte = static_cast<char>(std::uniform_int_distribution(0, 255)(mRandom));
        write(QStringLiteral("noise.crange"), QByteArray::fromStdString(noise));
        write(QStringLiteral("empty.txt"), {});
        write(QStringLiteral("hands.txt"), "PokerStars Hand #1: Hold'em No Limit ($0.05/$0.10)\nSeat 1: Hero\n\n");
        const QString exportFile = QStringLiteral(CORVANE_SOURCE_DIR "/tests/data/hand-histories/session-export.txt");
        QFile::copy(exportFile, mFolder + QStringLiteral("/session-export.txt"));
        // The session as a folder: the export beside the summary of its tournament, whose hands
        // then show the Hand block's note.
        QDir(mFolder).mkpath(QStringLiteral("session"));
        QFile::copy(exportFile, mFolder + QStringLiteral("/session/session-export.txt"));
        write(QStringLiteral("session/tournament-summary.txt"), "Tournament #98765432, Zodiac Dragon's Tail $1.50, "
                                                                "Hold'em No Limit\n"
                                                                "Buy-in: $1.25+$0.25\n"
                                                                "250 Players\n"
                                                                "Total Prize Pool: $312.50\n"
                                                                "Tournament started 2024/02/10 19:00:00 \n"
                                                                "12th : Hero, $4.10\n"
                                                                "You finished the tournament in 12th place.\n"
                                                                "You received a total of $4.10.\n");
    }

    void choose(QWidget& window, const corvane::FileChoice& choice, Chosen chosen) override
    {
        const bool handHistory = choice == corvane::FileChoices::handHistory();
        const int roll = std::uniform_int_distribution(0, handHistory ? 7 : 3)(mRandom);
        if (roll == 0)
            return;
        QString path;
        if (choice.mode == corvane::FileChoice::Mode::save)
            path = mFolder + QStringLiteral("/saved-%1").arg(++mSaves);
        else
            path = mFolder + (roll == 1   ? QStringLiteral("/noise.crange")
                              : roll == 2 ? QStringLiteral("/empty.txt")
                              : roll == 3 ? QStringLiteral("/hands.txt")
                                          : QStringLiteral("/session-export.txt"));
        // As a dialog does: later, and only while its window is there.
        QTimer::singleShot(0, &window, [chosen = std::move(chosen), path] { chosen(path); });
    }

private:
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile file(mFolder + u'/' + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QString mFolder;
    std::mt19937_64 mRandom;
    int mSaves = 0;
};

} // namespace monkey
