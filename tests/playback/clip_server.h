#pragma once

#include <QString>
#include <QUrl>

#include <memory>

namespace kivorel::test {

// Makes the test clips (tools/media/make_clips.sh) into the build folder once
// and returns that folder; empty when making them failed.
QString ensureClips();

// Serves a folder over loopback HTTP with byte ranges.
class ClipServer {
public:
    explicit ClipServer(const QString &folder);
    ~ClipServer();
    bool running() const;
    QUrl url(const QString &file) const;
    // The file announced whole, its every connection dropped after keepBytes.
    QUrl cutUrl(const QString &file, qint64 keepBytes) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kivorel::test
