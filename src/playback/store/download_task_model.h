#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

namespace kivorel {

// The stored record of one download. Field order is the field index on disk.
struct DownloadTaskModel {
    QString url; // 0: download address, also the record's key
    QString savePath; // 1: folder + "/" + file name
    QString fileName; // 2
    bool isMovie = false; // 3
    QString imageUrl; // 4: empty when the title has no poster
    qint64 downloadedBytes = 0; // 5
    qint64 totalBytes = 0; // 6: 0 while the size is unknown
    bool isPaused = false; // 7
    // 8, optional (older records lack it): the first answer's ETag, else its
    // Last-Modified; a resume sends it as If-Range.
    QString validator;

    friend bool operator==(const DownloadTaskModel &, const DownloadTaskModel &) = default;
};

// The store hands out the same immutable objects until a record is replaced.
using DownloadTaskModelPtr = std::shared_ptr<const DownloadTaskModel>;

} // namespace kivorel
