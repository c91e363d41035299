#pragma once

#include "playback/store/download_task_model.h"

// Record number i of the crash writer: 37 addresses, frames of varying length;
// every eighth one is large, so a kill can land in the middle of its write.
inline kivorel::DownloadTaskModel crashRecord(int i)
{
    kivorel::DownloadTaskModel t;
    t.url = QStringLiteral("https://dl.example/file-%1.mkv").arg(i % 37);
    t.savePath = QStringLiteral("/downloads/") + QString(i % 8 == 0 ? 400000 : i % 50, QLatin1Char('x'))
                 + QStringLiteral("/file.mkv");
    t.fileName = QStringLiteral("file-%1.mkv").arg(i % 37);
    t.isMovie = i % 3 == 0;
    t.downloadedBytes = i;
    t.totalBytes = 1 << 30;
    t.isPaused = i % 2 == 1;
    return t;
}

constexpr int kCrashAddresses = 37;
