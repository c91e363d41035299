#pragma once

#include "playback/downloads/folder_chooser.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kivorel::test {

// The bytes of a demo download file, as the service makes them from their offset.
inline QByteArray demoBytes(std::uint64_t from, std::uint64_t count, int version = 0)
{
    QByteArray out(qsizetype(count), Qt::Uninitialized);
    const std::uint8_t mask = std::uint8_t(version * 0x5B);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t offset = from + i;
        const std::uint64_t x = (offset >> 3) * 0x9E3779B97F4A7C15ull;
        out[qsizetype(i)] = char(std::uint8_t((x >> 29) ^ (x >> 47) ^ offset) ^ mask);
    }
    return out;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Answers the folder prompts from a list, as a user would; no answer left is a cancel.
class ScriptedChooser : public FolderChooser {
public:
    QStringList answers;
    QStringList prompts;
    QCoro::Task<std::optional<QString>> chooseFolder(QString prompt) override
    {
        prompts << prompt;
        if (answers.isEmpty())
            co_return std::nullopt;
        co_return answers.takeFirst();
    }
};

} // namespace kivorel::test
