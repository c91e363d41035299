#pragma once

#include "playback/play/captions.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace kivorel {

// Follows the playback position over the cues of one media and says which text
// shows. Positions are milliseconds.
class CaptionTracker {
public:
    // New cues: nothing found yet; the next position is looked up at once.
    void setCues(std::vector<CaptionList> cues);
    // Forgets cues, text and the last position.
    void clear();
    // Restarts following: the mark of the last processed position goes back to 0.
    void restart() { m_lastUpdateMs = 0; }

    // A position report: processed when it lies at least 250 ms from the last one
    // processed, in either direction, so the captions follow a backward seek at once.
    // True when the text changed.
    bool onPosition(qint64 positionMs);
    // Chooses the text for a position. A cue stays up to 250 ms after its end.
    // True when the text changed.
    bool updateCaptionForPosition(qint64 positionMs);

    const QString &text() const { return m_text; }
    const std::vector<CaptionList> &cues() const { return m_cues; }
    qint64 lastUpdateMs() const { return m_lastUpdateMs; }

    static constexpr qint64 kIntervalMs = 250;

private:
    std::vector<CaptionList> m_cues;
    std::optional<std::size_t> m_current;
    QString m_text;
    qint64 m_lastUpdateMs = 0;
};

} // namespace kivorel
